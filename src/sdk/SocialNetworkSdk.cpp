#include "sdk/SocialNetworkSdk.h"

#include "sdk/Agent.h"
#include "sdk/AnswerLater.h"

namespace sdk {

namespace {
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
}
}  // namespace

SocialNetworkSdk& SocialNetworkSdk::Instance() { return AgentInstance<SocialNetworkSdk>(); }

void SocialNetworkSdk::ResetForTests() { ResetAgent<SocialNetworkSdk>(); }

void SocialNetworkSdk::Init(std::function<void(bool)> done) {
    calls_.push_back("init");
    const bool result = script_.initResult;
    // An agent replaced meanwhile (a test reset) answers nothing.
    AnswerLater(script_.latencyFrames, [self = weak_from_this(), result, done = std::move(done)] {
        auto agent = self.lock();
        if (!agent) return;
        agent->initialized_ = agent->initialized_ || result;
        if (done) done(result);
    });
}

void SocialNetworkSdk::LogIn(std::vector<std::string> permissions, std::function<void(bool)> done) {
    calls_.push_back("login " + Joined(permissions));
    const bool result = script_.loginResult;
    AnswerLater(script_.latencyFrames, [self = weak_from_this(), result, done = std::move(done)] {
        auto agent = self.lock();
        if (!agent) return;
        const bool ok = result && agent->initialized_;
        agent->loggedIn_ = agent->loggedIn_ || ok;
        if (done) done(ok);
    });
}

void SocialNetworkSdk::LogOut() {
    calls_.push_back("logout");
    loggedIn_ = false;
}

}  // namespace sdk
