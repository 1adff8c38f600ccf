#pragma once
// Local stand-in of the social network's SDK: initialisation and login answer asynchronously on the
// main thread with the scripted results; every call is recorded. Nothing leaves the machine.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class SocialNetworkSdk : public std::enable_shared_from_this<SocialNetworkSdk> {
public:
    // What the next answers say, and how many frames they take.
    struct Script {
        bool initResult = true;
        bool loginResult = true;
        int latencyFrames = 1;
    };

    // The one SDK agent of the process.
    static SocialNetworkSdk& Instance();
    // A fresh agent with the default script (tests).
    static void ResetForTests();

    Script& Scripted() { return script_; }

    // Answers `done` with the scripted initialisation result.
    void Init(std::function<void(bool)> done);
    bool IsInitialized() const { return initialized_; }
    // Answers `done` with the scripted login result (false, without asking, before the SDK is initialised).
    void LogIn(std::vector<std::string> permissions, std::function<void(bool)> done);
    bool IsLoggedIn() const { return loggedIn_; }
    void LogOut();

    // "init", "login public_profile,email", "logout", in call order.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    Script script_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    std::vector<std::string> calls_;
};

}  // namespace sdk
