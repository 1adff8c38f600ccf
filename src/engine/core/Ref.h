#pragma once
// A weak handle to an object or component. It reads as empty once its target has been destroyed, so
// code that keeps a view of another object past a frame holds a Ref, never a raw pointer.

#include "engine/core/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), token_(target ? ToObject(target)->Token() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : target_(other.Get()), token_(other.Get() ? other.Token() : nullptr) {}

    // The target, or null once it has been destroyed (or when never set).
    T* Get() const { return token_ && token_->object ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Expired() const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

    const std::shared_ptr<ObjectToken>& Token() const { return token_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    static const Object* ToObject(const T* t) { return t; }

    T* target_ = nullptr;
    std::shared_ptr<ObjectToken> token_;
};

}  // namespace engine
