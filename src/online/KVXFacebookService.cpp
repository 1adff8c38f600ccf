/*
 * Guards each call to the social service against a missing or destroyed component and keeps the
 * memory of the login up to date. Init stores the service the other calls go through and repeats
 * an earlier login by way of Login, so that attempt is counted and recorded like one the player
 * makes. Login and Logout write the stored flag when their answers arrive, and the next Init reads
 * it. Those answers hold only a weak reference to this object: once it has gone they skip its
 * bookkeeping but still call the caller back.
 */
#include "online/KVXFacebookService.h"

#include "engine/Platform.h"
#include "framework/SC.h"
#include "framework/StatsType.h"
#include "online/AppsFlyerService.h"
#include "rules/UserService.h"

namespace kvx {

namespace {

engine::SettingsStore& Settings() { return engine::Platform::Current().GetSettings(); }

// `callback`, or one that drops the answer: the service still does its work (an invitation sent
// without a callback is recorded all the same).
std::function<void(bool)> OrDrop(std::function<void(bool)> callback) {
    if (callback) return callback;
    return [](bool) {};
}

}  // namespace

// Asked anew at every call, because the shared pointer keeps the memory but not the component
// alive: it can be non-null after the scene object was destroyed.
tavro::IFacebookService* KVXFacebookService::Service() const {
    return tavro::IsAlive(facebookService_) ? facebookService_.get() : nullptr;
}

void KVXFacebookService::Init(std::shared_ptr<tavro::IFacebookService> facebookService,
                              std::function<void(bool)> callback) {
    facebookService_ = std::move(facebookService);
    tavro::IFacebookService* service = Service();
    if (!service) {
        if (callback) callback(false);
        return;
    }
    // This object must be owned by a shared_ptr. Otherwise weak_from_this gives an empty pointer,
    // lock fails in the answer and the earlier login is not repeated.
    std::weak_ptr<KVXFacebookService> weak = weak_from_this();
    service->Init(std::string(kGameCode), [weak, callback = std::move(callback)](bool result) {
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
    // The user service is looked up at the first login only, even when that finds none; attempts
    // are then not counted.
    if (!userServiceResolved_) {
        userServiceResolved_ = true;
        tavro::SC::TryResolve(userService_);
    }
    if (userService_)
        userService_->TrackStats(StatsType::FacebookConnectAttempt, userService_->UserStats()->SessionCount());
    tavro::IFacebookService* service = Service();
    if (!service) {
        if (callback) callback(false);
        return;
    }
    std::weak_ptr<KVXFacebookService> weak = weak_from_this();
    service->Login([weak, callback = std::move(callback)](bool result) {
        if (auto self = weak.lock()) {
            // Unlike the user service, this one is looked up again at each answer for as long as
            // none is held or the held one has been destroyed.
            if (!tavro::IsAlive(self->appsFlyerService_)) tavro::SC::TryResolve(self->appsFlyerService_);
            if (result && tavro::IsAlive(self->appsFlyerService_)) self->appsFlyerService_->TrackEvent("facebook_login", {});
            // A failed login clears the flag too: with 1 stored and an answer of false it becomes
            // 0, and the next Init no longer logs in by itself.
            self->SetHadLogined(result);
        }
        if (callback) callback(result);
    });
}

void KVXFacebookService::Logout(std::function<void(bool)> callback) {
    tavro::IFacebookService* service = Service();
    if (!service) {
        if (callback) callback(false);
        return;
    }
    std::weak_ptr<KVXFacebookService> weak = weak_from_this();
    service->Logout([weak, callback = std::move(callback)](bool result) {
        if (auto self = weak.lock()) self->SetHadLogined(false);
        if (callback) callback(result);
    });
}

void KVXFacebookService::SharePost(const std::string& link, std::function<void(bool)> callback) {
    tavro::IFacebookService* service = Service();
    if (!service) {
        if (callback) callback(false);
        return;
    }
    service->SharePost(link, OrDrop(std::move(callback)));
}

void KVXFacebookService::InviteFriend(const std::string& title, const std::string& message,
                                      std::function<void(bool)> callback) {
    tavro::IFacebookService* service = Service();
    if (!service) {
        if (callback) callback(false);
        return;
    }
    service->InviteFriend(title, message, OrDrop(std::move(callback)));
}

bool KVXFacebookService::IsLoggedIn() const {
    tavro::IFacebookService* service = Service();
    return service && service->IsLoggedIn();
}

void KVXFacebookService::SetHadLogined(bool value) const { Settings().SetInt(FBHadLoginedKey, value ? 1 : 0); }

// A key never written reads as 0, so a first run counts as not logged in before.
bool KVXFacebookService::IsFBHadLogined() const { return Settings().GetInt(FBHadLoginedKey, 0) > 0; }

// The mark is only stored and read here; no other method of this class acts on it.
bool KVXFacebookService::HasSaveToRestore() const { return Settings().GetInt(HasSaveToRestoreKey, 0) > 0; }

void KVXFacebookService::SetHasSaveToRestore(bool value) const { Settings().SetInt(HasSaveToRestoreKey, value ? 1 : 0); }

}  // namespace kvx
