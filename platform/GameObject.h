// A named node of the scene tree: switched on or off, a transform, an ordered list of components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

namespace Platform {

// Keeps a node's switch, transform, children and components together, and looks components up by
// their C++ type. Both ways of adding a component end in Attach, which stores it, tells the engine
// and wakes it if the node is active. Removal is only a request, so lookups skip components
// already marked for destruction although they are still in the list. The searches through
// children build on the single-node lookups.
class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject& CreateChild(std::string childName, bool active = true);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move, which empties the pointer; the component itself stays at the same
        // address.
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Adds a component of a registered type; null when no type has that name.
    Component* AddComponent(std::string_view typeName);
    // Asks for removal at the end of the frame.
    void RemoveComponent(Component& component);

    template <class T>
    T* GetComponent() const {
        // The dynamic_cast also matches a base class or interface, and the earliest attached match
        // is returned.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Checked at each level, so an inactive start gives null and an inactive child hides its
        // whole branch.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    // Transform relinks parent_ and children_ itself when it reparents or reorders.
    friend class Transform;
    friend class Scene;
    friend class Engine;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // Results come parent before children, siblings in their list order.
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->template CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool active);

    Scene& scene_;
    Transform transform_{*this};
    // This node's own switch; it can be true while an inactive ancestor keeps the node inactive.
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    // Not owning; the parent's children_ holds this object, so the two must change together.
    GameObject* parent_ = nullptr;
    // The position in this list is the sibling index.
    std::vector<std::unique_ptr<GameObject>> children_;
    // In order of attachment; the destructor reports them in reverse.
    std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because it needs the complete GameObject. It relies on gameObject_, which Attach
// sets, so a component's constructor cannot call it.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace Platform
