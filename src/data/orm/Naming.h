#pragma once
// Table and column names derived from class and property names.

#include <string>
#include <string_view>

namespace tavro {

// The snake case of a Pascal-case name: a new word starts at a capital that follows a lower-case letter, at
// the last capital of a run of capitals that is followed by a lower-case letter, and at every change between
// digits and non-digits; the words are joined with '_' in lower case.
// "CurrentIAPSlotRewardQueue" -> "current_iap_slot_reward_queue", "Reward1HP" -> "reward_1_hp".
std::string ToSnakeCase(std::string_view name);

}  // namespace tavro
