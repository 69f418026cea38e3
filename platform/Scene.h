// The one scene: a tree of objects under an invisible root, lookups over it, templates and destruction.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace Platform {

class Camera;

// A template: how to build one object (and its children). Copies are made with Scene::Instantiate.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // Objects without a parent hang under the invisible root.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr, bool active = true);
    // Builds a copy of the template under `parent`. The copy is built switched off and then switched on
    // (unless asked not to), so its components are woken only once all of them exist.
    GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr, bool active = true);

    // Depth-first search by name, active objects only unless asked; "a/b/c" walks a path from the top.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return root_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        return root_->GetComponentsInChildren<T>(includeInactive);
    }

    // Deferred to the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Runs the deferred destructions now (the engine calls it at the end of each frame).
    void FlushDestroyed();

    Camera* mainCamera() const;
    GameObject& root() { return *root_; }
    // Seconds when the scene was loaded, for Time::timeSinceLevelLoad.
    double loadTime = 0.0;

private:
    void DestroyNow(GameObject& object);
    std::unique_ptr<GameObject> root_;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
};

}  // namespace Platform
