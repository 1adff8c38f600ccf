#pragma once
// The game's entry to the social network: it wraps the framework component and remembers across runs
// whether the player had logged in ("FBHadLogined"), so that the login is repeated at the next start.
// Every login attempt is counted for analytics; a successful one is reported to the first attribution
// service.

#include "online/FacebookService.h"

#include <functional>
#include <memory>
#include <string_view>

namespace kvx {

class AppsFlyerService;
class UserService;

class KVXFacebookService : public std::enable_shared_from_this<KVXFacebookService> {
public:
    static constexpr std::string_view kGameCode = "kvx";
    static constexpr std::string_view kHadLoginedKey = "FBHadLogined";

    // Keeps the component and initialises it; when that succeeds and the player had logged in before, it
    // first logs in again. `callback` then gets the initialisation result. Asynchronous.
    void Init(std::shared_ptr<tavro::IFacebookService> facebookService, std::function<void(bool)> callback);

    // Sends "facebook_connect_attempt" (the session count); without a component calls back false at once;
    // otherwise logs in and, when the network answers, sends "facebook_login" to the attribution service
    // on success, stores the result in "FBHadLogined" and calls back with it (on the main thread).
    void Login(std::function<void(bool)> callback);

    // The stored "FBHadLogined" is above 0.
    bool IsFBHadLogined() const;
    // False while no component is held (or it has gone); else whether it has a session.
    bool IsLoggedIn() const;

private:
    void SetHadLogined(bool value) const;

    std::shared_ptr<tavro::IFacebookService> facebookService_;
    std::shared_ptr<::kvx::UserService> userService_;
    std::shared_ptr<AppsFlyerService> appsFlyerService_;
};

}  // namespace kvx
