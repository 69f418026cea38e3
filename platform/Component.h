// Base of everything attached to a scene object.
//
// Life cycle, in this order for each component:
//   Awake      once, when the component is added to an object active in the hierarchy,
//              or when its object first becomes active;
//   OnEnable   each time it becomes enabled while its object is active (right after Awake the first time);
//   Start      once, before its first Update, in the frame's start pass;
//   Update     every frame while enabled and active;
//   OnDisable  when it is disabled or its object is switched off; its routines end with the switch-off;
//   OnDestroy  when it is destroyed, at the end of the frame in which Destroy was asked.
// Components are updated in the order they were created. Removals during a pass take effect at its end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Routine.h"

namespace Platform {

class GameObject;
class Transform;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyRequested_; }

    // Runs the routine's first step now; the routine ends with this component's object.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

    // A token that expires when the component is deleted; see ComponentRef.
    std::weak_ptr<const char> LifeToken() const { return life_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer events on a collider of this object.
    virtual void OnPointerDown() {}
    // Every frame while the pointer pressed on this object is held, also once it has left the object.
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}
    // Released over the collider it was pressed on.
    virtual void OnPointerUpAsButton() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    void SetActiveState(bool active);

    GameObject* gameObject_ = nullptr;
    std::uint64_t creationOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyRequested_ = false;
    std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
};

// A reference that reads as null once the component is gone.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component)  // NOLINT: implicit on purpose, like a plain pointer
        : ptr_(component), token_(component ? component->LifeToken() : std::weak_ptr<const char>{}) {}
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ComponentRef& other) const { return get() == other.get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> token_;
};

}  // namespace Platform
