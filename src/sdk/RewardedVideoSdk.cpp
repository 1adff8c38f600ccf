/*
 * Plays scripted video events back to the subscribers of the public events. ShowRewardedVideo
 * picks a list from the script and queues one delayed answer per entry through AnswerLater; each
 * answer that is still current goes out through Raise. The counter shown_ both selects the list
 * and numbers the latest video, which is how the answers of a replaced video are recognised and
 * dropped.
 */
#include "sdk/RewardedVideoSdk.h"

#include "sdk/Agent.h"
#include "sdk/AnswerLater.h"

#include <algorithm>

namespace sdk {

namespace {

constexpr std::pair<RewardedVideoSdk::VideoEvent, std::string_view> kEventNames[] = {
    {RewardedVideoSdk::VideoEvent::Rewarded, "rewarded"},
    {RewardedVideoSdk::VideoEvent::Ended, "ended"},
    {RewardedVideoSdk::VideoEvent::Closed, "closed"},
    {RewardedVideoSdk::VideoEvent::ShowFailed, "show_failed"},
};

std::string Word(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string_view RewardedVideoSdk::NameOf(VideoEvent event) {
    for (const auto& [e, name] : kEventNames)
        if (e == event) return name;
    return "?";
}

std::optional<RewardedVideoSdk::VideoEvent> RewardedVideoSdk::EventNamed(std::string_view name) {
    for (const auto& [e, n] : kEventNames)
        if (n == name) return e;
    return std::nullopt;
}

RewardedVideoSdk& RewardedVideoSdk::Instance() { return AgentInstance<RewardedVideoSdk>(); }

void RewardedVideoSdk::ResetForTests() { ResetAgent<RewardedVideoSdk>(); }

void RewardedVideoSdk::SetUserId(const std::string& userId) {
    userId_ = userId;
    calls_.push_back("user id " + userId);
}

void RewardedVideoSdk::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    appKey_ = appKey;
    initialized_ = true;
    std::string units;
    for (const auto& u : adUnits) units += (units.empty() ? "" : ",") + u;
    calls_.push_back("init " + units);
}

void RewardedVideoSdk::ShouldTrackNetworkState(bool track) {
    trackingNetworkState_ = track;
    calls_.push_back("track network state " + Word(track));
}

void RewardedVideoSdk::ValidateIntegration() { calls_.push_back("validate integration"); }

void RewardedVideoSdk::SetAdaptersDebug(bool enabled) {
    adaptersDebug_ = enabled;
    calls_.push_back("adapters debug " + Word(enabled));
}

void RewardedVideoSdk::OnApplicationPause(bool paused) {
    paused_ = paused;
    calls_.push_back("pause " + Word(paused));
}

bool RewardedVideoSdk::IsRewardedVideoAvailable() {
    calls_.push_back("available?");
    return script_.available;
}

// Neither initialisation nor availability is checked here; the script alone decides what follows.
void RewardedVideoSdk::ShowRewardedVideo(const std::string& placement) {
    calls_.push_back("show " + placement);
    // Returning before shown_ moves means that such a call does not replace an earlier video,
    // whose remaining events still come. It also keeps size() - 1 below from wrapping round.
    if (script_.shows.empty()) return;
    // The old value of shown_ is the index, held at the last list: with two lists, the first three
    // calls take indexes 0, 1 and 1.
    const Show& events = script_.shows[std::min(shown_++, script_.shows.size() - 1)];
    // A latency of 0 or less counts as 1, so three events then come 1, 2 and 3 frames after the
    // call.
    const int first = std::max(1, script_.latencyFrames);
    // Taken after the increment, so it equals shown_ until another video is shown.
    const std::size_t show = shown_;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // An agent replaced meanwhile (a test reset) raises nothing, and a video replaced by a later
        // one raises nothing more.
        AnswerLater(first + static_cast<int>(i), [self = weak_from_this(), event = events[i], placement, show] {
            auto agent = self.lock();
            if (agent && agent->shown_ == show) agent->Raise(event, placement);
        });
    }
}

void RewardedVideoSdk::Raise(VideoEvent event, const std::string& placement) {
    switch (event) {
        case VideoEvent::Rewarded: Rewarded.Invoke(placement); break;
        case VideoEvent::Ended: Ended.Invoke(); break;
        case VideoEvent::Closed: Closed.Invoke(); break;
        case VideoEvent::ShowFailed: ShowFailed.Invoke(kShowFailedError); break;
    }
}

}  // namespace sdk
