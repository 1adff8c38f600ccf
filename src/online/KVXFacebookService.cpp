#include "online/KVXFacebookService.h"

#include "engine/Platform.h"
#include "framework/SC.h"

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
        if (self && result && self->IsFBHadLogined() && tavro::IsAlive(self->facebookService_)) {
            self->facebookService_->Login([result, callback](bool) {
                if (callback) callback(result);
            });
            return;
        }
        if (callback) callback(result);
    });
}

void KVXFacebookService::Login(std::function<void(bool)> callback) {
    if (!tavro::IsAlive(facebookService_)) {
        if (callback) callback(false);
        return;
    }
    facebookService_->Login([callback = std::move(callback)](bool result) {
        engine::Platform::Current().GetSettings().SetInt(kHadLoginedKey, result ? 1 : 0);
        if (callback) callback(result);
    });
}

bool KVXFacebookService::IsFBHadLogined() const {
    return engine::Platform::Current().GetSettings().GetInt(kHadLoginedKey, 0) > 0;
}

bool KVXFacebookService::IsLoggedIn() const {
    return tavro::IsAlive(facebookService_) && facebookService_->IsLoggedIn();
}

}  // namespace kvx
