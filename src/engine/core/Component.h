#pragma once
// A part of a game object. Every object has a Transform (its first component); behaviours add the
// lifecycle callbacks. Components are owned by their object and are found through it.

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// Lookups by type never compare type names: every concrete component type gets a small number when it is
// first looked at, and every type looked for keeps, by that number, whether the concrete type is one of
// it (found once with dynamic_cast: 1 yes, -1 no, 0 not asked yet). The answers are facts of the
// program, shared by every platform and thread.
inline constexpr int kComponentTypeSlots = 1024;
int ComponentTypeNumber(const std::type_info& type);
template <class T>
inline std::atomic<std::int8_t> componentIsA[kComponentTypeSlots];
}  // namespace detail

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

    // This component as a T (a component type or an interface), or null.
    template <class T> T* As();
    template <class T> const T* As() const { return const_cast<Component*>(this)->As<T>(); }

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

    // `handler` wrapped so that a call after this component has been destroyed does nothing (for
    // answers that come later: network completions, SDK callbacks).
    template <class F>
    auto WhileAlive(F handler) const {
        return [alive = std::weak_ptr<ObjectToken>(Token()), handler = std::move(handler)](auto&&... args) {
            auto token = alive.lock();
            if (token && token->object) handler(std::forward<decltype(args)>(args)...);
        };
    }

private:
    friend class GameObject;
    friend class ObjectLifecycle;

    GameObject* owner_ = nullptr;
    std::vector<Subscription> lifetime_;
    mutable int typeNumber_ = -1;  // of the concrete type, once looked up
};

template <class T>
T* Component::As() {
    if constexpr (std::is_same_v<T, Component>) {
        return this;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(this);
    } else {
        if (typeNumber_ < 0) typeNumber_ = detail::ComponentTypeNumber(typeid(*this));
        if (typeNumber_ >= detail::kComponentTypeSlots) return dynamic_cast<T*>(this);
        std::atomic<std::int8_t>& known = detail::componentIsA<T>[typeNumber_];
        std::int8_t isA = known.load(std::memory_order_relaxed);
        if (isA == 0) {
            isA = dynamic_cast<T*>(this) ? 1 : -1;
            known.store(isA, std::memory_order_relaxed);
        }
        return isA > 0 ? static_cast<T*>(this) : nullptr;
    }
}

}  // namespace engine
