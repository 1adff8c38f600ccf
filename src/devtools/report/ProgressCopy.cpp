/*
 * Copies a player's settings and progress files into a new scratch folder and decides from the
 * copies whether there is progress to measure. Make hands the folder to a ProgressCopy before it
 * copies anything, so an early return on a failed copy also runs the destructor, which removes the
 * folder.
 */
#include "devtools/report/ProgressCopy.h"

#include "data/AppInfo.h"
#include "data/ProjectSQLiteDatabaseService.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/CommonString.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace kvx {

namespace {

constexpr std::string_view kSettingsFile = "settings.json";

// `from` copied byte for byte to `to`; false with `error` set when it cannot be.
bool CopyBytes(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

std::unique_ptr<ProgressCopy> ProgressCopy::Make(const std::filesystem::path& playerFolder, std::string& error) {
    std::error_code ec;
    // mkdtemp replaces the six X's in place, so after the call this string is the real folder's
    // path.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "quorvell-report-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
        error = "cannot make a scratch folder for the copy of the progress: " + std::string(std::strerror(errno));
        return nullptr;
    }
    std::unique_ptr<ProgressCopy> copy(new ProgressCopy(pattern));
    const std::string user(tavro::AppInfo::User);
    bool copiedUser = false;
    for (const std::string& name : {std::string(kSettingsFile), user, user + "-journal", user + "-wal"}) {
        const std::filesystem::path from = playerFolder / name;
        // An absent file is skipped without an error: a player with no files gets an empty folder
        // and measures_ stays false.
        if (!std::filesystem::is_regular_file(from, ec)) continue;
        if (!CopyBytes(from, copy->folder_ / name, error)) return nullptr;
        // Settings or a journal alone do not count; only the progress file itself does.
        copiedUser = copiedUser || name == user;
    }
    if (copiedUser) {
        // As start-up decides it, on the copy.
        engine::FileSettings settings(copy->folder_ / kSettingsFile);
        // The database copy is asked only when the stored setting is not 1.
        copy->measures_ = settings.GetInt(CommonString::InitTutorialFinish, 0) == 1 ||
                          ProjectSQLiteDatabaseService::ShowsInitialTutorialFinished((copy->folder_ / user).string());
    }
    return copy;
}

ProgressCopy::~ProgressCopy() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing; a folder left behind only logs a
    // warning.
    std::filesystem::remove_all(folder_, ec);
    if (ec) engine::Log::Warning("cannot remove the copy of the progress {}: {}", folder_.string(), ec.message());
}

}  // namespace kvx
