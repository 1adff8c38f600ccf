#pragma once
// The script of the SDK stand-ins for one run: one JSON object, read at start-up, whose members each
// script one stand-in. "social" scripts the social network:
//   {"init": "ok"|"fail", "login": "accept"|"refuse"|"cancel", "latency_frames": n,
//    "user": {"id", "name", "email", "picture", "token"}, "friends": [ids], "app_id": text}
// "store" scripts the store's purchases: {"purchase": "completed"|"failed"|"cancelled", "latency_frames": n}
// "ads" scripts the rewarded-video network: whether a video is ready, the events of each shown video in
// show order (the last list repeats) and the frames before the first event:
//   {"available": bool, "shows": [["rewarded"|"ended"|"closed"|"show_failed", ...], ...], "latency_frames": n}
// Members left out keep the stand-in's defaults (everything succeeds, one frame later). An unknown key
// is a warning; a text that is not JSON, or a value of the wrong kind, is an error and nothing is applied.
// Each stand-in is one entry of the section table in the source, so another one is a reader away.

#include "sdk/RewardedVideoSdk.h"
#include "sdk/SocialNetworkSdk.h"
#include "sdk/StorePurchaseSdk.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class StandInScript {
public:
    // `text` read; none with `error` set when it does not parse or a value is of the wrong kind.
    static std::optional<StandInScript> Parse(std::string_view text, std::string& error);
    // The file read and parsed; its warnings and any error are logged. None on an error.
    static std::optional<StandInScript> Load(const std::filesystem::path& file);

    // Puts the scripts into the stand-ins.
    void Apply() const;

    // The social network's script, when the text has "social".
    std::optional<SocialNetworkSdk::Script> Social;
    // The store purchase stand-in's script, when the text has "store".
    std::optional<StorePurchaseSdk::Script> Store;
    // The rewarded-video network's script, when the text has "ads".
    std::optional<RewardedVideoSdk::Script> Ads;
    // "unknown key ..." lines, in the order found.
    std::vector<std::string> Warnings;
};

}  // namespace sdk
