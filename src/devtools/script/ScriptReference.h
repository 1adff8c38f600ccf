#pragma once
// The reference of developer scripts that `quorvell --script-help` prints and docs/SCRIPTS.md holds: how a
// script is written, then every group of a registry in the order it was begun, each with its steps and
// probes (usage, then what it does) in the order they were added, probes marked "probe". Texts are
// wrapped at 100 columns.

#include <string>

namespace kvx::script {

class StepRegistry;

std::string ScriptReference(const StepRegistry& registry);

}  // namespace kvx::script
