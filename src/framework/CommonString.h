/*
 * Gives each stored setting one spelling for readers and writers to share; changing a text here
 * leaves values saved under the old key unfound.
 */
#pragma once
// Keys of the stored settings.

#include <string_view>

namespace kvx {

struct CommonString {
    static constexpr std::string_view CloudDB = "cloud_db";
    static constexpr std::string_view CheatEnabled = "cheat_enabled";
    static constexpr std::string_view AppVersion = "kvx_app_version";
    static constexpr std::string_view InitTutorialFinish = "init_tutorial_finish";
    static constexpr std::string_view Language = "language";
    static constexpr std::string_view LastCloudSaveDate = "last_cloud_save_date";
};

}  // namespace kvx
