#include "online/FacebookService.h"

#include "engine/core/TypeRegistry.h"
#include "sdk/SocialNetworkSdk.h"

namespace tavro {

QV_DEFINE_COMPONENT(FacebookService) {}

std::function<void(bool)> FacebookService::WhileAlive(std::function<void(bool)> callback) const {
    std::weak_ptr<engine::ObjectToken> alive = Token();
    return [alive, callback = std::move(callback)](bool result) {
        auto token = alive.lock();
        if (token && token->object && callback) callback(result);
    };
}

void FacebookService::Init(const std::string& gameCode, std::function<void(bool)> callback) {
    gameCode_ = gameCode;
    sdk::SocialNetworkSdk::Instance().Init(WhileAlive(std::move(callback)));
}

void FacebookService::Login(std::function<void(bool)> callback) {
    sdk::SocialNetworkSdk::Instance().LogIn({"public_profile", "email"}, WhileAlive(std::move(callback)));
}

bool FacebookService::IsLoggedIn() const { return sdk::SocialNetworkSdk::Instance().IsLoggedIn(); }

}  // namespace tavro
