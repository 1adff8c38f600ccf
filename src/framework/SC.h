#pragma once
// The process-wide service container: one object per registration type. Start-up fills it; services
// and views take what they need, usually once, on first use. The key is always the type named in the
// call, never the object's dynamic class: an object registered as IUnitOfWork is found only as
// IUnitOfWork. Main thread only.
//
// Scene components (the sound manager, the clock, the view manager, ...) belong to their game object,
// not to the container. They are registered through ShareComponent(), a shared_ptr that owns nothing
// and whose deleter remembers the component's liveness token. Once the component has been destroyed,
// the container answers as if nothing were registered under its type, LazyService asks again, and
// IsAlive() tells a holder that its pointer must not be used any more.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/Exceptions.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace tavro {

// The deleter of a shared component pointer: deletes nothing, and knows whether the component lives.
struct ComponentLifetime {
    std::weak_ptr<engine::ObjectToken> token;
    void operator()(const void*) const noexcept {}
    bool Alive() const {
        auto t = token.lock();
        return t && t->object != nullptr;
    }
};

// A non-owning shared pointer to a component (or to an interface of one) for the container and for
// services that keep it.
template <class T, class C>
requires std::is_base_of_v<engine::Object, C> && std::is_convertible_v<C*, T*> std::shared_ptr<T> ShareComponent(
    C& component) {
    return std::shared_ptr<T>(static_cast<T*>(&component), ComponentLifetime{component.Token()});
}
template <class C>
requires std::is_base_of_v<engine::Object, C> std::shared_ptr<C> ShareComponent(C& component) {
    return ShareComponent<C, C>(component);
}

// False for a shared component pointer whose component has been destroyed; true for every other
// non-null pointer (plain objects live as long as they are shared).
template <class T>
bool IsAlive(const std::shared_ptr<T>& pointer) {
    if (!pointer) return false;
    const auto* lifetime = std::get_deleter<ComponentLifetime>(pointer);
    return !lifetime || lifetime->Alive();
}

class SC {
public:
    SC() = delete;

    // Stores `singleton` under T, replacing any earlier registration; null may be stored.
    template <class T>
    static void RegisterSingleton(std::shared_ptr<T> singleton) {
        Singletons()[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(singleton));
        Registered().Invoke(typeid(T));
    }

    // The object stored under T (null when null was stored); KeyNotFoundException when none is.
    template <class T>
    static std::shared_ptr<T> Resolve() {
        auto& table = Singletons();
        auto it = table.find(std::type_index(typeid(T)));
        if (it == table.end() || Destroyed(it->second)) throw KeyNotFoundException(MissingMessage(typeid(T)));
        return std::static_pointer_cast<T>(it->second);
    }

    // False with `result` null when nothing is stored under T; otherwise true with the stored object.
    template <class T>
    static bool TryResolve(std::shared_ptr<T>& result) {
        auto& table = Singletons();
        auto it = table.find(std::type_index(typeid(T)));
        if (it == table.end() || Destroyed(it->second)) {
            result.reset();
            return false;
        }
        result = std::static_pointer_cast<T>(it->second);
        return true;
    }

    // Forgets every registration, so each test starts from an empty container.
    static void ResetForTests() { Singletons().clear(); }

    // Raised after each registration with the type it was registered under (diagnostics and tests).
    static engine::Event<const std::type_info&>& Registered() {
        static engine::Event<const std::type_info&> registered;
        return registered;
    }

private:
    // A stored component that has been destroyed counts as not registered.
    static bool Destroyed(const std::shared_ptr<void>& stored) { return stored && !IsAlive(stored); }

    static std::unordered_map<std::type_index, std::shared_ptr<void>>& Singletons() {
        static std::unordered_map<std::type_index, std::shared_ptr<void>> singletons;
        return singletons;
    }
    static std::string MissingMessage(const std::type_info& type);
};

// The lazy service field of views and services: empty until the service is registered, asked for
// again on every use until then, and kept once found. A kept component that has been destroyed is
// dropped and asked for again.
template <class T>
class LazyService {
public:
    const std::shared_ptr<T>& Get() {
        if (!service_ || !IsAlive(service_)) SC::TryResolve(service_);
        return service_;
    }
    T* operator->() { return Get().get(); }

private:
    std::shared_ptr<T> service_;
};

}  // namespace tavro
