/*
 * Holds the fixed texts and patterns from which analytics event names are built. Each constant is
 * a compile-time view of a string literal, so it can be kept or passed on without any lifetime
 * concern. A pattern goes through FormatComposite with its arguments in placeholder order, while a
 * name without placeholders is already complete. The member name and the text are independent:
 * renaming a member leaves the event alone, but editing the text produces a different event.
 */
#pragma once
// The analytics event names. "{0}", "{1}" and "{2}" stand for sub-strings the sender supplies; they
// are filled by composite formatting (FormatComposite) before the event is sent. Counts in the names
// are zero-padded ("D2", "D3", "D4").

#include <string_view>

namespace kvx {

struct StatsType {
    static constexpr std::string_view Tutorial = "funnel_a_tutorial_{0}";
    // The argument's padding is part of the event's identity: FormatPadded(7, 3) gives
    // funnel_b_star_count_007, while a plain 7 would give the separate name funnel_b_star_count_7.
    static constexpr std::string_view StarCount = "funnel_b_star_count_{0}";
    static constexpr std::string_view FacebookConnectAttempt = "facebook_connect_attempt";
    static constexpr std::string_view FacebookConnectSuccess = "facebook_connect_success";
    static constexpr std::string_view ShootType = "shoot_type_{0}";
    static constexpr std::string_view ShootSlot = "shoot_slot_{0}";
    // Takes two arguments, and their order matters: "a" and "b" give shoot_slot_reward_a_b,
    // swapped they give shoot_slot_reward_b_a.
    static constexpr std::string_view ShootSlotReward = "shoot_slot_reward_{0}_{1}";
    static constexpr std::string_view ShootCoin = "shoot_coin_{0}";
    // The four dungeon patterns from here on each need two arguments. With only one supplied, {1}
    // would stay in the event name as literal text.
    static constexpr std::string_view DungeonShootCount = "dungeon_shoot_count_{0}_{1}";
    static constexpr std::string_view DungeonEntryCount = "dungeon_entry_count_{0}_{1}";
    static constexpr std::string_view DungeonHP = "dungeon_hp_{0}_{1}";
    static constexpr std::string_view DungeonStar = "dungeon_star_{0}_{1}";
    static constexpr std::string_view NodeRepair = "node_repair_{0}";
    static constexpr std::string_view StealCoin = "steal_coin_{0}";
    static constexpr std::string_view StealShootCount = "steal_shoot_count_{0}";
    static constexpr std::string_view StealNodeWeight = "steal_node_weight_{0}";
    static constexpr std::string_view StealNodeWeightSequence = "steal_node_weight_sequence_{0}";
    static constexpr std::string_view FrenzyShootCount = "frenzy_shoot_count_{0}";
    static constexpr std::string_view FrenzyCoin = "frenzy_coin_{0}";
    static constexpr std::string_view IAPShootCount = "iap_shoot_count_{0}";
    static constexpr std::string_view IAPSessionCount = "iap_session_count_{0}";
    // The three popup names have no placeholder, so arguments passed while formatting them would
    // leave no trace.
    static constexpr std::string_view NotEnoughCoinPopup = "not_enough_coin_popup";
    static constexpr std::string_view NotEnoughGemPopup = "not_enough_gem_popup";
    static constexpr std::string_view NotEnoughEnergyPopup = "not_enough_energy_popup";
    static constexpr std::string_view AttackFirst = "attack_first";
    static constexpr std::string_view ShootAfterFirstAttack = "shoot_after_first_attack";
    static constexpr std::string_view ShootAfterFirstSteal = "shoot_after_first_steal";
    static constexpr std::string_view ShootAfterFirstDungeon = "shoot_after_first_dungeon";
    static constexpr std::string_view NoEnegyAfterFirstAttack = "no_energy_after_first_attack";
    static constexpr std::string_view NoEnergyAfterFirstSteal = "no_energy_after_first_steal";
    static constexpr std::string_view NoEnergyAfterFirstDungeon = "no_energy_after_first_dungeon";
    static constexpr std::string_view CardSetComplete = "card_set_complete_{0}";
    // The manual and auto bundle names form two parallel sets of impression, try and success;
    // keeping the endings alike lets the same step be compared between them.
    static constexpr std::string_view IAPBundleManualImpression = "iap_bundle_manual_impression";
    static constexpr std::string_view IAPBundleManualTry = "iap_bundle_manual_try";
    static constexpr std::string_view IAPBundleManualSuccess = "iap_bundle_manual_success";
    static constexpr std::string_view IAPBundleAutoImpression = "iap_bundle_auto_impression";
    static constexpr std::string_view IAPBundleAutoTry = "iap_bundle_auto_try";
    static constexpr std::string_view IAPBundleAutoSuccess = "iap_bundle_auto_success";
    static constexpr std::string_view MapPieceCount = "map_piece_count_{0}";
};

}  // namespace kvx
