#include "devtools/checks/ConfigCheck.h"

#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/ProjectSQLiteDatabaseService.h"
#include "data/UnitOfWork.h"
#include "data/orm/SQLiteConnection.h"
#include "devtools/checks/CheckReport.h"
#include "data/orm/Transaction.h"
#include "devtools/checks/ConfigInvariants.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "framework/SC.h"
#include "online/TenjinService.h"
#include "rules/UserService.h"

#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace kvx {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNotBuilt = " is not built yet";
constexpr std::string_view kNotFound = "not found";
constexpr std::string_view kUserFile = "user.gamedata";

// A new folder below the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "quorvell-check-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// The configuration connected as the start-up root connects it: the progress file (empty progress tables)
// in the scratch folder with the configuration file copied beside it and attached, a unit of work, and the
// data access helpers and service container pointing at both. Disconnected and unregistered again at the end.
class CheckDatabase {
public:
    CheckDatabase(const fs::path& appFile, const fs::path& folder)
        : unitOfWork_(std::make_shared<tavro::UnitOfWork>()),
          database_(std::make_shared<ProjectSQLiteDatabaseService>(folder.string(), appFile.parent_path().string())) {
        {
            tavro::SQLiteConnection user((folder / kUserFile).string());
            tavro::Transaction transaction(user);
            ProjectSQLiteDatabaseService::CreateProgressTables(user);
            transaction.Commit();
        }
        tavro::SC::RegisterSingleton<tavro::IUnitOfWork>(unitOfWork_);
        connected_ = database_->Connected.Subscribe([this](const std::shared_ptr<tavro::SQLiteConnection>& c) {
            tavro::IDataAccessObjectExtensionMethods::Wire(unitOfWork_, c);
        });
        database_->Init(std::string(kUserFile), appFile.filename().string());
        tavro::SC::RegisterSingleton<ProjectSQLiteDatabaseService>(database_);
    }
    ~CheckDatabase() {
        database_->Disconnect();
        tavro::IDataAccessObjectExtensionMethods::Wire(unitOfWork_, nullptr);
        tavro::SC::RegisterSingleton<ProjectSQLiteDatabaseService>(nullptr);
        tavro::SC::RegisterSingleton<tavro::IUnitOfWork>(nullptr);
    }
    CheckDatabase(const CheckDatabase&) = delete;
    CheckDatabase& operator=(const CheckDatabase&) = delete;

    tavro::SQLiteConnection& Connection() {
        auto connection = database_->Connection();
        if (!connection) throw std::runtime_error("the configuration is not connected");
        return *connection;
    }

private:
    std::shared_ptr<tavro::UnitOfWork> unitOfWork_;
    std::shared_ptr<ProjectSQLiteDatabaseService> database_;
    engine::Subscription connected_;
};

// Loads every cache, runs the start-up steps in one transaction and the five checks of the rules; answers
// the content invariants. The rules log what they meet on the way.
std::vector<std::string> RunRules(const fs::path& appFile, std::vector<std::string>& problems) {
    ScratchFolder folder;
    // Stored settings (in memory) and the rest of the engine for the rules that reach them.
    engine::Platform platform;
    CheckDatabase database(appFile, folder.Path());
    // The analytics service the rules send their events to, as at start-up.
    auto analytics = std::make_shared<TenjinService>();
    analytics->Init();
    tavro::SC::RegisterSingleton<sdk::IAttributionService>(analytics);
    auto rules = std::make_shared<UserService>();
    tavro::SC::RegisterSingleton(rules);
    for (const auto& entry : UserService::PreloadPropertyList()) entry.Load(*rules);
    tavro::SQLiteConnection& connection = database.Connection();
    if (auto failure = rules->InitialisePlayerRows(connection)) problems.push_back("start-up step " + *failure);
    rules->CheckCard();
    rules->CheckChest();
    rules->CheckPetLevel();
    rules->CheckReward();
    rules->CheckFakePlayer();
    auto invariants = CheckConfigInvariants(*rules, connection);
    tavro::SC::RegisterSingleton<UserService>(nullptr);
    tavro::SC::RegisterSingleton<sdk::IAttributionService>(nullptr);
    return invariants;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

ConfigCheckResult CheckConfiguration(const fs::path& appFile) {
    ConfigCheckResult result;
    std::error_code ec;
    if (!fs::is_regular_file(appFile, ec)) {
        result.Problems.push_back("cannot read the configuration file " + appFile.string());
        return result;
    }
    engine::LogCapture log;
    std::vector<std::string> ownProblems, invariants;
    try {
        invariants = RunRules(fs::absolute(appFile), ownProblems);
    } catch (const std::exception& e) {
        ownProblems.push_back("the configuration cannot be loaded: " + std::string(e.what()));
    }
    for (const auto& line : log.Lines()) {
        if (EndsWith(line.text, kNotBuilt)) {
            if (std::find(result.Skipped.begin(), result.Skipped.end(), line.text) == result.Skipped.end())
                result.Skipped.push_back(line.text);
        } else if (line.level != engine::LogLevel::Info || line.text.find(kNotFound) != std::string::npos) {
            result.Problems.push_back(line.text);
        }
    }
    result.Problems.insert(result.Problems.end(), ownProblems.begin(), ownProblems.end());
    result.Problems.insert(result.Problems.end(), invariants.begin(), invariants.end());
    return result;
}

int ReportConfigCheck(const ConfigCheckResult& result) {
    for (const auto& skipped : result.Skipped) engine::Log::Info("skipped: " + skipped);
    return ReportProblems(result.Problems);
}

}  // namespace kvx
