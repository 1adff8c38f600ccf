#pragma once
// The process-wide service container: one object per registration type. Start-up fills it; services
// and views take what they need, usually once, on first use. The key is always the type named in the
// call, never the object's dynamic class: an object registered as IUnitOfWork is found only as
// IUnitOfWork. Main thread only.

#include "framework/Exceptions.h"

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace tavro {

class SC {
public:
    SC() = delete;

    // Stores `singleton` under T, replacing any earlier registration; null may be stored.
    template <class T>
    static void RegisterSingleton(std::shared_ptr<T> singleton) {
        Singletons()[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(singleton));
    }

    // The object stored under T (null when null was stored); KeyNotFoundException when none is.
    template <class T>
    static std::shared_ptr<T> Resolve() {
        auto& table = Singletons();
        auto it = table.find(std::type_index(typeid(T)));
        if (it == table.end()) throw KeyNotFoundException(MissingMessage(typeid(T)));
        return std::static_pointer_cast<T>(it->second);
    }

    // False with `result` null when nothing is stored under T; otherwise true with the stored object.
    template <class T>
    static bool TryResolve(std::shared_ptr<T>& result) {
        auto& table = Singletons();
        auto it = table.find(std::type_index(typeid(T)));
        if (it == table.end()) {
            result.reset();
            return false;
        }
        result = std::static_pointer_cast<T>(it->second);
        return true;
    }

    // Forgets every registration, so each test starts from an empty container.
    static void ResetForTests() { Singletons().clear(); }

private:
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& Singletons() {
        static std::unordered_map<std::type_index, std::shared_ptr<void>> singletons;
        return singletons;
    }
    static std::string MissingMessage(const std::type_info& type);
};

// The lazy service field of views and services: empty until the service is registered, asked for
// again on every use until then, and kept once found.
template <class T>
class LazyService {
public:
    const std::shared_ptr<T>& Get() {
        if (!service_) SC::TryResolve(service_);
        return service_;
    }
    T* operator->() { return Get().get(); }

private:
    std::shared_ptr<T> service_;
};

}  // namespace tavro
