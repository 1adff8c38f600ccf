#pragma once
// The social-network service as its holder sees it: the platform service, link sharing, friend
// invitations with the record of those taken up, the player's social user id, and the maker's social
// save and leaderboard web functions.

#include "online/ISocialPlatformService.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavro {

// One leaderboard entry of a ranking answer.
struct FBRankInfo {
    std::string Name;
    std::int64_t Score = 0;
    std::int32_t Rank = 0;
    std::string ProfileUrl;
    bool operator==(const FBRankInfo&) const = default;
};

// A fetched save: the saved text read as a JSON object, member by member.
using FBSaveTable = std::map<std::string, nlohmann::json>;
using FBRankList = std::vector<FBRankInfo>;

using FBSaveCallback = std::function<void(bool success, std::int64_t lastUpdate)>;
using FBGetSaveCallback =
    std::function<void(bool success, std::int64_t lastUpdate, const std::optional<FBSaveTable>& table)>;
using FBRankCallback = std::function<void(bool success, const std::optional<FBRankList>& top,
                                          const std::optional<FBRankList>& current, std::int32_t currentRank)>;

class IFacebookService : public ISocialPlatformService {
public:
    // Shares `link`; `callback` gets false when the share was cancelled or failed.
    virtual void SharePost(const std::string& link, std::function<void(bool)> callback) = 0;
    // Stores `saveText` for the social user (needs a login).
    virtual void FBSave(const std::string& saveText, FBSaveCallback callback) = 0;
    // Fetches the social user's save (needs a login).
    virtual void FBGetSave(FBGetSaveCallback callback) = 0;
    // Reads a leaderboard (also logged out).
    virtual void GetRank(std::int32_t leaderboardId, std::int32_t startRank, std::int32_t endRank,
                         std::int32_t userCount, FBRankCallback callback) = 0;
    // Submits a score to a leaderboard (needs a login).
    virtual void SubmitScore(std::int64_t score, std::int32_t leaderboardId, std::function<void(bool)> callback) = 0;
    // Offers an invitation to friends; `callback` gets false logged out, cancelled or failed.
    virtual void InviteFriend(const std::string& title, const std::string& message, std::function<void(bool)> callback) = 0;
    // How many invited friends took an invitation up.
    virtual int AcceptedInviteCount() = 0;
    // Forgets every invitation sent and taken up.
    virtual void ResetInviteData() = 0;
    // Asks which sent invitations have been taken up; `callback` (may be empty) runs once that is known.
    virtual void CheckInviteSuccess(std::function<void()> callback) = 0;
    // The player's social user id; empty while logged out.
    virtual std::string GetFBId() = 0;
};

}  // namespace tavro
