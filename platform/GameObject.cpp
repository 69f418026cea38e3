// Scene objects and transforms: activity propagation, component attachment, world values.
#include "platform/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace Platform {

// Ownership runs down the tree: a node holds its children and components through unique_ptr, while
// parent_ is a plain pointer back up. Activity is worked out by walking up the parents, and only a
// change in that result is pushed down to the components. A transform stores local values alone;
// world position, rotation and scale are computed through the parent chain on each read, so moving
// an ancestor leaves nothing stale. Reparenting therefore has to read the world values first,
// relink the node, then turn them back into local ones.
GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(scene) {}

GameObject::~GameObject() {
    // Children first, then our components, newest first.
    children_.clear();
    // Engine::Get asserts without an engine, and a tree may outlive it. The engine is told while
    // the components still exist, hence before the clear below.
    if (Engine::Installed()) {
        for (auto it = components_.rbegin(); it != components_.rend(); ++it) Engine::Get().OnComponentDestroyed(**it);
    }
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Compares the effective state, not the flag: under an inactive parent both values are false,
    // so only the flag changes and no component hears of it.
    const bool before = activeInHierarchy();
    activeSelf_ = active;
    const bool after = activeInHierarchy();
    if (before != after) PropagateActive(after);
}

void GameObject::PropagateActive(bool active) {
    // Index loops: a component may add components or children while it wakes.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->SetActiveState(active);
    // A child that is itself switched off keeps its whole branch inactive whatever happens above,
    // so the walk stops there.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->PropagateActive(active);
}

GameObject& GameObject::CreateChild(std::string childName, bool active) {
    return scene_.CreateObject(std::move(childName), this, active);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before the engine or the component's own activation code can ask for it.
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    Engine::Get().OnComponentAttached(c);
    // Under an inactive object the component stays asleep until PropagateActive reaches it.
    if (activeInHierarchy()) c.SetActiveState(true);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto component = Engine::Get().components().Create(typeName);
    if (!component) return nullptr;
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void GameObject::RemoveComponent(Component& component) { scene_.Destroy(component); }

// --- Transform ---

Transform* Transform::parent() const {
    GameObject* p = owner_.parent_;
    if (!p || !p->parent_) return nullptr;  // the scene's invisible root is nobody's parent
    return &p->transform();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = owner_;
    GameObject* target = newParent ? &newParent->gameObject() : &self.scene_.root();
    if (target == self.parent_) return;
    for (const GameObject* p = target; p; p = p->parent_)
        assert(p != &self && "an object cannot become a child of itself or of its descendants");
    // These must be read before the relinking below, because they are computed through the current
    // parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = self.activeInHierarchy();
    auto& siblings = self.parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &self; });
    assert(it != siblings.end() && "object missing from its parent's children");
    // Ownership is taken out first; erasing the slot while it still held the object would destroy
    // it and its branch.
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    self.parent_ = target;
    target->children_.push_back(std::move(owned));
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides axis by axis: a world scale of 2 under a parent scale of 4 gives a local scale
        // of 0.5. A zero parent axis gives 0 instead of a division by zero.
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::One();
        localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                      parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                      parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f};
    }
    const bool isActive = self.activeInHierarchy();
    // Moving between an active and an inactive branch switches the object just as SetActive would.
    if (wasActive != isActive) self.PropagateActive(isActive);
}

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_.children_[static_cast<std::size_t>(index)]->transform();
}

// Looks at direct children only, inactive ones included; the first with exactly this name wins.
Transform* Transform::Find(std::string_view childName) const {
    for (const auto& c : owner_.children_)
        if (c->name == childName) return &c->transform();
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!owner_.parent_) return 0;
    const auto& siblings = owner_.parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!owner_.parent_) return;
    auto& siblings = owner_.parent_->children_;
    const int from = GetSiblingIndex();
    auto owned = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // The index counts places after the removal: moving A of A, B, C to 2 leaves B, C, then
    // inserts at the end, giving B, C, A. Larger values clamp to that same end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, std::move(owned));
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    localRotation = p ? Quaternion::Inverse(p->rotation()) * world : world;
}

// Multiplies the scales per axis and ignores any rotation between the levels.
Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse: offset, then rotation, then scale. With position x 10, scale 2
// and no rotation, world x 14 becomes 2. An axis scaled to zero cannot be undone and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 s = lossyScale();
    const Vector3 v = Quaternion::Inverse(rotation()) * (world - position());
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}

}  // namespace Platform
