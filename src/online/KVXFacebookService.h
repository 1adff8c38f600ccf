#pragma once
// The game's entry to the social network: it wraps the framework component and remembers across runs
// whether the player had logged in ("FBHadLogined"), so that the login is repeated at the next start.

#include "online/FacebookService.h"

#include <functional>
#include <memory>
#include <string_view>

namespace kvx {

class KVXFacebookService : public std::enable_shared_from_this<KVXFacebookService> {
public:
    static constexpr std::string_view kGameCode = "kvx";
    static constexpr std::string_view kHadLoginedKey = "FBHadLogined";

    // Keeps the component and initialises it; when that succeeds and the player had logged in before, it
    // first logs in again. `callback` then gets the initialisation result. Asynchronous.
    void Init(std::shared_ptr<tavro::IFacebookService> facebookService, std::function<void(bool)> callback);

    // Logs in with the social network; the result is stored as "FBHadLogined" (1 or 0) and handed to
    // `callback` on the main thread. Without a component held (or once it has gone) `callback` gets false
    // at once.
    void Login(std::function<void(bool)> callback);

    // The stored "FBHadLogined" is above 0.
    bool IsFBHadLogined() const;
    // False while no component is held (or it has gone); else whether it has a session.
    bool IsLoggedIn() const;

private:
    std::shared_ptr<tavro::IFacebookService> facebookService_;
};

}  // namespace kvx
