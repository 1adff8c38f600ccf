#pragma once
// What every social-platform service of the framework offers: start-up with the maker's game code,
// login, logout and the session state, each answered asynchronously.

#include <functional>
#include <string>

namespace tavro {

// The social platforms a service reports.
enum class SocialPlatform { Facebook = 0 };

class ISocialPlatformService {
public:
    virtual ~ISocialPlatformService() = default;
    // Starts the platform's SDK for the maker's game code; `callback` (may be empty) gets the result.
    virtual void Init(const std::string& gameCode, std::function<void(bool)> callback) = 0;
    // Logs in; `callback` (may be empty) gets whether a session is open.
    virtual void Login(std::function<void(bool)> callback) = 0;
    // Logs out; `callback` (may be empty) gets true at the end of the frame.
    virtual void Logout(std::function<void(bool)> callback) = 0;
    // The SDK reports an open session.
    virtual bool IsLoggedIn() const = 0;
    virtual ::tavro::SocialPlatform SocialPlatform() const = 0;
};

}  // namespace tavro
