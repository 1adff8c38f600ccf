#pragma once
// Shared by the currency, launch-energy, statistics and pet tests: a configuration with an energy cap of
// 30, a recharge of 5 energy per 300 s and a shield cap of 3, and the player's energy as one value.

#include "RulesWorld.h"
#include "support/GamePackage.h"

#include <ostream>
#include <string>
#include <string_view>

namespace rulestest {

// kSmallSeed (recharge period 300 s) plus the energy and shield settings, then `extra`.
inline std::string EnergySeed(std::string_view extra = {}) {
    return std::string(testing_support::kSmallSeed) +
           R"(INSERT INTO general_config ("key", "value") VALUES
                ('TotalEnergy', 30), ('EnergyRechargeAmount', 5), ('MaxShieldCount', 3), ('FBLoginEarnEnergy', 20);
           )" +
           std::string(extra);
}

// UserEnergy, StackEnergy and NextEnergyRemainTime.
struct Energy {
    int energy = 0;
    int stack = 0;
    int timer = 0;
    bool operator==(const Energy&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Energy& e) {
    return out << "{energy " << e.energy << ", stack " << e.stack << ", timer " << e.timer << "}";
}

inline void SetEnergy(kvx::UserData& data, const Energy& e) {
    data.SetUserEnergy(e.energy);
    data.SetStackEnergy(e.stack);
    data.SetNextEnergyRemainTime(e.timer);
}

inline Energy EnergyOf(const kvx::UserData& data) {
    return {data.UserEnergy(), data.StackEnergy(), data.NextEnergyRemainTime()};
}

}  // namespace rulestest
