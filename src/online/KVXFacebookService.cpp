#include "online/KVXFacebookService.h"

#include "engine/Platform.h"
#include "framework/SC.h"
#include "framework/StatsType.h"
#include "online/AppsFlyerService.h"
#include "rules/UserService.h"

namespace kvx {

void KVXFacebookService::Init(std::shared_ptr<tavro::IFacebookService> facebookService,
                              std::function<void(bool)> callback) {
    facebookService_ = std::move(facebookService);
    if (!tavro::IsAlive(facebookService_)) {
        if (callback) callback(false);
        return;
    }
    std::weak_ptr<KVXFacebookService> weak = weak_from_this();
    facebookService_->Init(std::string(kGameCode), [weak, callback = std::move(callback)](bool result) {
        auto self = weak.lock();
        if (self && result && self->IsFBHadLogined()) {
            self->Login([result, callback](bool) {
                if (callback) callback(result);
            });
            return;
        }
        if (callback) callback(result);
    });
}

void KVXFacebookService::Login(std::function<void(bool)> callback) {
    if (!userService_) tavro::SC::TryResolve(userService_);
    if (userService_)
        userService_->TrackStats(StatsType::FacebookConnectAttempt, userService_->UserStats()->SessionCount());
    if (!tavro::IsAlive(facebookService_)) {
        if (callback) callback(false);
        return;
    }
    std::weak_ptr<KVXFacebookService> weak = weak_from_this();
    facebookService_->Login([weak, callback = std::move(callback)](bool result) {
        if (auto self = weak.lock()) {
            if (!tavro::IsAlive(self->appsFlyerService_)) tavro::SC::TryResolve(self->appsFlyerService_);
            if (result && tavro::IsAlive(self->appsFlyerService_)) self->appsFlyerService_->TrackEvent("facebook_login", {});
            self->SetHadLogined(result);
        }
        if (callback) callback(result);
    });
}

void KVXFacebookService::SetHadLogined(bool value) const {
    engine::Platform::Current().GetSettings().SetInt(kHadLoginedKey, value ? 1 : 0);
}

bool KVXFacebookService::IsFBHadLogined() const {
    return engine::Platform::Current().GetSettings().GetInt(kHadLoginedKey, 0) > 0;
}

bool KVXFacebookService::IsLoggedIn() const {
    return tavro::IsAlive(facebookService_) && facebookService_->IsLoggedIn();
}

}  // namespace kvx
