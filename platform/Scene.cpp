// The scene tree's lookups, templates and end-of-frame destruction.
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Rendering.h"

namespace Platform {

// Keeps the objects in one tree in which each parent's child list owns its children, so taking an
// object out of that list frees it with its subtree. Destroy only marks an object or component and
// queues a raw pointer; FlushDestroyed later switches it off, calls OnDestroy and frees it.
// Lookups walk the tree on every call and keep no index.
Scene::Scene() : root_(std::make_unique<GameObject>(*this, "<root>")) {}

// The tree goes first, while the pending lists still exist; by member order alone it would go
// last, as root_ is declared before them.
Scene::~Scene() { root_.reset(); }

GameObject& Scene::CreateObject(std::string name, GameObject* parent, bool active) {
    GameObject* target = parent ? parent : root_.get();
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    object->activeSelf_ = active;
    object->parent_ = target;
    GameObject& ref = *object;
    // The reference taken above stays valid: the move hands over ownership of the heap object, and
    // growth of the list moves only pointers.
    target->children_.push_back(std::move(object));
    return ref;
}

GameObject& Scene::Instantiate(const Prefab& prefab, GameObject* parent, bool active) {
    GameObject& object = CreateObject(prefab.name, parent, false);
    if (prefab.build) prefab.build(object);
    if (active) object.SetActive(true);
    return object;
}

namespace {
// Tests a child, then its whole subtree, before the next sibling. If A holds a B and another B
// follows A, "B" gives the one inside A. Without includeInactive a switched-off object hides its
// subtree too.
GameObject* FindByName(const GameObject& from, std::string_view name, bool includeInactive) {
    for (const auto& c : from.children()) {
        if (!includeInactive && !c->activeSelf()) continue;
        if (c->name == name) return c.get();
        if (auto* found = FindByName(*c, name, includeInactive)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
    if (nameOrPath.find('/') == std::string_view::npos) return FindByName(*root_, nameOrPath, includeInactive);
    const GameObject* at = root_.get();
    std::size_t start = 0;
    // For "a/bc" the first pass takes "a" and sets start to 2; the second takes "bc" and stops, as
    // no slash follows. Each level keeps its first match and does not go back to try a sibling of
    // the same name.
    while (at && start <= nameOrPath.size()) {
        const std::size_t slash = nameOrPath.find('/', start);
        const std::string_view part =
            nameOrPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& c : at->children())
            if (c->name == part && (includeInactive || c->activeSelf())) {
                next = c.get();
                break;
            }
        at = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at);
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    pendingObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    pendingComponents_.push_back(&component);
}

void Scene::DestroyNow(GameObject& object) {
    // Switched off first, so OnDestroy runs while the subtree is inactive but still whole.
    object.SetActive(false);
    // Over the raw lists: a component already asked to go (and so hidden from lookups) still gets its call.
    const auto notify = [](const auto& self, GameObject& o) -> void {
        // Loops by index, since an OnDestroy that adds to the list being walked would invalidate
        // iterators.
        for (std::size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->OnDestroy();
        for (std::size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i]);
    };
    notify(notify, object);
    // OnDestroy may have asked to destroy parts of this subtree; they go with it, so forget them before
    // they are freed.
    const auto inSubtree = [&object](const GameObject* o) {
        for (; o; o = o->parent_)
            if (o == &object) return true;
        return false;
    };
    std::erase_if(pendingObjects_, inSubtree);
    std::erase_if(pendingComponents_, [&](const Component* c) { return inSubtree(c->gameObject_); });
    GameObject* parent = object.parent_;
    auto& siblings = parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
    // This frees the object and everything below it; the reference is dead from here on.
    if (it != siblings.end()) siblings.erase(it);
}

void Scene::FlushDestroyed() {
    // OnDestroy may queue more, hence the loop. Each list is moved to a local first, so new
    // requests land in the member and are taken by a later pass.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (Component* c : components) {
            GameObject& owner = *c->gameObject_;
            if (owner.destroyRequested_) continue;  // goes with its object
            c->SetActiveState(false);
            c->OnDestroy();
            Engine::Get().OnComponentDestroyed(*c);
            auto& list = owner.components_;
            list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        // An object whose ancestor is also going needs no work of its own.
        for (GameObject* o : objects) {
            bool ancestorGoing = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->destroyRequested_) ancestorGoing = true;
            if (!ancestorGoing) DestroyNow(*o);
        }
    }
}

Camera* Scene::mainCamera() const {
    for (Camera* c : root_->GetComponentsInChildren<Camera>())
        if (c->isMain) return c;
    return nullptr;
}

}  // namespace Platform
