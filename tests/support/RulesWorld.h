#pragma once
// A headless platform with a package built from a small SQL configuration, its database connected in a
// data folder, and a rules service on it, registered in the service container (RulesWorld.cpp, in the
// rules-layer test support).

#include "engine/core/Behaviour.h"
#include "framework/SC.h"
#include "rules/UserService.h"
#include "support/GamePackage.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rulestest {

// A behaviour to run routines on.
class Host : public engine::Behaviour {};

struct RulesWorld {
    // `shippedFiles` (paths below assets/, e.g. "audio/AudioCatalogue.json") are copied into the package's
    // content before the platform starts, for what it reads only at its start.
    explicit RulesWorld(std::string_view seed = testing_support::kSmallSeed, bool realHttp = false,
                        const std::vector<std::string>& shippedFiles = {});

    // Marked rows written to the file, as at a pause.
    void Commit();

    testing_support::GameState state;
    testing_support::GamePackage package;
    engine::TempDir data;
    engine::Harness harness;
    testing_support::ConnectedDatabase db;
    std::shared_ptr<kvx::UserService> rules;
};

}  // namespace rulestest
