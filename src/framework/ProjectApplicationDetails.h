#pragma once
// The game's details of a skin: the framework's details plus the settings of the rewarded-video ad
// network, per platform.

#include "framework/ApplicationDetails.h"

#include <memory>
#include <string>
#include <vector>

namespace kvx {

// One ad placement.
struct IronSourceZoneInfo {
    std::string Name;
    std::string ZoneID;
};

struct IronSourceInfo {
    // The ad network's application key.
    std::string AppId;
    std::vector<IronSourceZoneInfo> ZoneInfo;
};

struct PluginInfo {
    kvx::IronSourceInfo IronSourceInfo;
};

class ProjectApplicationDetails : public tavro::ApplicationDetails {
public:
    PluginInfo IosPluginInfo;
    PluginInfo AndroidPluginInfo;

    // The current details as the game's details: null when they are null, std::bad_cast when they
    // are of another class.
    static std::shared_ptr<ProjectApplicationDetails> CurrentDetails();

    // The Android settings, on every platform.
    const kvx::IronSourceInfo& IronSourceInfo() const { return AndroidPluginInfo.IronSourceInfo; }
    // The ZoneID of the first configured zone; "" when there is none. Every rewarded video plays here.
    std::string DefaultAdZoneKey() const {
        const auto& zones = IronSourceInfo().ZoneInfo;
        return zones.empty() ? std::string() : zones.front().ZoneID;
    }
};

}  // namespace kvx
