#pragma once
// Helpers of the progress, store, daily-deal, quest and check tests: player rows written into the
// progress file before the rules first read them, the runtime record, one second of clock work, and the
// guard for rules of other feature groups.
//
// Whether a rule saved a row shows in the file after a commit: a column changed in memory before the
// rule runs reaches the file only when the rule saved the row.

#include "RulesWorld.h"
#include "engine/Log.h"
#include "framework/Constants.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace rulestest {

// The names, among `operations`, that answered as stand-ins ("<Operation> is not built yet") while `log`
// listened; empty when every one of them is built.
inline std::string NotBuilt(const engine::LogCapture& log, std::initializer_list<std::string_view> operations) {
    std::string missing;
    for (std::string_view operation : operations)
        if (log.Has(engine::LogLevel::Warning, std::string(operation) + " is not built yet"))
            missing.append(missing.empty() ? "" : ", ").append(operation);
    return missing;
}

// Ends a test, as skipped, at the point where its remaining expectations need a rule of another feature
// group that this build has only as a stand-in; once that group is merged the whole test runs.
#define SKIP_UNLESS_BUILT(log, ...)                                                                    \
    if (const std::string notBuilt_ = ::rulestest::NotBuilt((log), {__VA_ARGS__}); !notBuilt_.empty()) \
    GTEST_SKIP() << "needs " << notBuilt_

// Runs SQL on the progress file (player rows the rules read on first use).
inline void Sql(RulesWorld& w, const std::string& sql) { testing_support::RunSql(w.db.Connection(), sql); }

// Marks the initial tutorial finished, as the tutorial rules leave it (its row must not be read yet).
inline void FinishInitialTutorial(RulesWorld& w) {
    Sql(w, "INSERT INTO user_tutorial (tutorial_id, action_type, recorded) VALUES (501, 'Finished', 1)");
}

// The runtime record that the launch-energy start-up step makes: the energy cap and recharge period.
inline const std::shared_ptr<kvx::UserRuntime>& MakeRuntime(RulesWorld& w, int totalEnergy, int rechargeSeconds) {
    w.rules->UserRuntime = std::make_shared<kvx::UserRuntime>();
    w.rules->UserRuntime->SetTotalEnergy(totalEnergy);
    w.rules->UserRuntime->SetEnergyRechargeTime(rechargeSeconds);
    w.rules->UserRuntime->SetCoinMultiplier(1);
    return w.rules->UserRuntime;
}

// One clock step that does exactly one second's work for every record: with steps of 1.5 s the gap of
// each record's clock is always above one second.
inline void RunOneSecond(RulesWorld& w, tavro::DateTime& now) {
    now = now.AddSeconds(1);
    w.rules->UpdateGameProgress(1.5f, now);
}

// Expects each query of the progress file to read its value (after a commit).
inline void ExpectStored(RulesWorld& w, std::initializer_list<std::pair<const char*, std::int64_t>> stored) {
    for (const auto& [sql, value] : stored) EXPECT_EQ(w.db.Scalar(sql), value) << sql;
}

}  // namespace rulestest
