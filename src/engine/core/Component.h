#pragma once
// A part of a game object. Every object has a Transform (its first component); behaviours add the
// lifecycle callbacks. Components are owned by their object and are found through it.

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Platform;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    Platform& GetPlatform() const;

    // Lookups on the owner object; see GameObject.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Keeps `subscription` until this component is destroyed.
    void KeepUntilDestroyed(Subscription subscription) { lifetime_.push_back(std::move(subscription)); }

    // Subscribes `handler` to `event` for as long as this component lives: the subscription ends when
    // it is destroyed, and a notice already running then no longer reaches it.
    template <class... Args, class F>
    void SubscribeWhileAlive(Event<Args...>& event, F handler) {
        std::weak_ptr<ObjectToken> weak = Token();
        KeepUntilDestroyed(event.Subscribe([weak, handler = std::move(handler)](Args... args) {
            auto token = weak.lock();
            if (token && token->object) handler(args...);
        }));
    }

private:
    friend class GameObject;
    friend class ObjectLifecycle;

    GameObject* owner_ = nullptr;
    std::vector<Subscription> lifetime_;
};

}  // namespace engine
