#pragma once
// Local stand-in of the rewarded-video advert network's SDK: one agent per process that takes the user
// id and the application key, checks its integration, watches the network state, switches its adapters'
// debug output, hears the application's pause, tells whether a video is ready and shows one, all as
// scripted. A shown video plays the next scripted list of rewarded-video events on the main thread, one
// event per frame, the first `latencyFrames` (at least 1) after the call; the last list repeats. A video
// shown while another one still has events to raise replaces it: the earlier one raises nothing more.
// Every call is recorded; nothing leaves the machine.

#include "engine/core/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class RewardedVideoSdk : public std::enable_shared_from_this<RewardedVideoSdk> {
public:
    static inline const std::string kRewardedVideoUnit = "rewardedVideo";
    // The error text of a show-failed event.
    static inline const std::string kShowFailedError = "the video could not be shown";

    enum class VideoEvent { Rewarded, Ended, Closed, ShowFailed };
    // The events one shown video raises, in order.
    using Show = std::vector<VideoEvent>;
    struct Script {
        bool available = false;
        // One list per shown video, in show order; the last one repeats. Empty: a video raises nothing.
        std::vector<Show> shows{Show{VideoEvent::Rewarded, VideoEvent::Ended, VideoEvent::Closed}};
        int latencyFrames = 1;
    };

    // "rewarded", "ended", "closed", "show_failed".
    static std::string_view NameOf(VideoEvent event);
    static std::optional<VideoEvent> EventNamed(std::string_view name);

    static RewardedVideoSdk& Instance();
    static void ResetForTests();

    // Rewarded-video events: show failed (error text), closed, rewarded (placement name), ended.
    engine::Event<const std::string&> ShowFailed;
    engine::Event<> Closed;
    engine::Event<const std::string&> Rewarded;
    engine::Event<> Ended;

    void SetUserId(const std::string& userId);
    void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
    void ShouldTrackNetworkState(bool track);
    void ValidateIntegration();
    void SetAdaptersDebug(bool enabled);
    // The application went to the background (true) or came back (false).
    void OnApplicationPause(bool paused);
    Script& Scripted() { return script_; }

    // Whether a rewarded video is ready (scripted; false at first).
    bool IsRewardedVideoAvailable();
    // Shows the video of `placement`: its events follow the script's next list.
    void ShowRewardedVideo(const std::string& placement);

    bool IsInitialized() const { return initialized_; }
    const std::string& UserId() const { return userId_; }
    const std::string& AppKey() const { return appKey_; }
    bool IsTrackingNetworkState() const { return trackingNetworkState_; }
    bool AdaptersDebug() const { return adaptersDebug_; }
    bool IsPaused() const { return paused_; }
    // "user id ...", "init rewardedVideo", "track network state true", "validate integration",
    // "adapters debug true", "pause true", "available?", "show <placement>", in call order. The app key is
    // not recorded.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    void Raise(VideoEvent event, const std::string& placement);

    std::string userId_;
    std::string appKey_;
    bool initialized_ = false;
    bool trackingNetworkState_ = false;
    bool adaptersDebug_ = false;
    bool paused_ = false;
    std::size_t shown_ = 0;  // videos shown so far; the number of the latest
    Script script_;
    std::vector<std::string> calls_;
};

}  // namespace sdk
