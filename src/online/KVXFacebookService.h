#pragma once
// The game's single entry to the social network: it wraps the framework component and remembers across
// runs whether the player had logged in ("FBHadLogined"), so that the login is repeated silently at the
// next start. Every login attempt is counted for analytics; a successful one is reported to the first
// attribution service.
//
// Every operation takes an empty callback too (its answer is then dropped). Without a social service
// (the scene object or its component missing, or destroyed) Login, Logout, SharePost and InviteFriend
// answer false at once and IsLoggedIn is false.

#include "online/IFacebookService.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kvx {

class AppsFlyerService;
class UserService;

class KVXFacebookService : public std::enable_shared_from_this<KVXFacebookService> {
public:
    static constexpr std::string_view kGameCode = "kvx";
    static constexpr std::string_view FBHadLoginedKey = "FBHadLogined";
    static constexpr std::string_view HasSaveToRestoreKey = "HasSaveToRestoreKey";

    // Keeps the service and starts it with the game code "kvx"; when that succeeds and the player had
    // logged in before, logs in again through Login first. `callback` then gets the start-up result,
    // whatever the login answered.
    void Init(std::shared_ptr<tavro::IFacebookService> facebookService, std::function<void(bool)> callback);

    // Sends "facebook_connect_attempt" (the session count); without a service answers false at once;
    // otherwise logs in and, when the network answers, sends "facebook_login" to the attribution service
    // on success, stores the result in "FBHadLogined" and answers it.
    void Login(std::function<void(bool)> callback);
    // Logs out; "FBHadLogined" becomes 0 whatever the service answered.
    void Logout(std::function<void(bool)> callback);
    void SharePost(const std::string& link, std::function<void(bool)> callback);
    void InviteFriend(const std::string& title, const std::string& message, std::function<void(bool)> callback);

    bool IsLoggedIn() const;
    // The stored "FBHadLogined" is above 0.
    bool IsFBHadLogined() const;
    void SetHadLogined(bool value) const;
    // The stored "HasSaveToRestoreKey" is above 0.
    bool HasSaveToRestore() const;
    void SetHasSaveToRestore(bool value) const;

private:
    // The held service, or null when there is none (or it has been destroyed).
    tavro::IFacebookService* Service() const;

    std::shared_ptr<tavro::IFacebookService> facebookService_;
    bool userServiceResolved_ = false;
    std::shared_ptr<::kvx::UserService> userService_;
    std::shared_ptr<AppsFlyerService> appsFlyerService_;
};

}  // namespace kvx
