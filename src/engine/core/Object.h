#pragma once
// The base of everything that lives in a scene (objects and their components). Each one carries a
// token that weak handles (Ref<T>) hold; the token is cleared when the thing is destroyed, so every
// handle to it reads as empty from then on.

#include <memory>

namespace engine {

class Object;

struct ObjectToken {
    Object* object = nullptr;
};

class Object {
public:
    Object() : token_(std::make_shared<ObjectToken>(ObjectToken{this})) {}
    virtual ~Object() { token_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectToken>& Token() const { return token_; }
    // False once destroyed (handles then read as empty).
    bool IsAlive() const { return token_->object != nullptr; }

protected:
    // Called when the thing is destroyed: every handle goes empty at once.
    void ClearToken() { token_->object = nullptr; }

private:
    std::shared_ptr<ObjectToken> token_;
};

}  // namespace engine
