#!/usr/bin/env bash
# The card collection, the pet screen and the quest panel as tests/scripts/collections plays them with
# seed 7 on a fresh data folder, and what reaches the disk:
# - the run passes every step and its screenshots are 640 x 1136 PNG pictures;
# - after the quit user.gamedata holds cards 1201 to 1209 unlocked at quantity 0 (spent on set 12), set
#   12 completed, pet 1 at level 1 with its skill and feed cooldown running, pet 1 equipped, tutorials
#   803, 902 and 903 finished, and the coins and food the run's last ledger ends at;
# - on a copy of the package the content check without "card_set_12" in the icon atlas, and the
#   configuration check without map 3's "BossName" text, fail naming them.
#
#   collections_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" collections "$@"

"$game" --headless --script "$script" --seed 7 --data-dir "$data" >"$work/run.out" 2>&1 || fail "the scripted run failed"
grep -qE "script: [0-9]+ passed, 0 failed" "$work/run.out" || fail "a step failed"
for picture in collections_index collections_set_complete collections_set_collected collections_pet_info \
    collections_pet_fed collections_pet_locked collections_pet_detail collections_quest; do
    check_screenshot "$data/$picture.png"
done
grep -qE "\] ledger: coin start 1000 end 6000 rewards=5000 balanced" "$work/run.out" || fail "the coin ledger is not balanced by rewards"
grep -qE "\] ledger: food start 0 end 20 developer=30 feed=-10 balanced" "$work/run.out" || fail "the food ledger is not balanced by the feed"

cards=$(query "SELECT count(*) FROM user_card WHERE card_id BETWEEN 1201 AND 1209 AND quantity = 0 AND is_unlocked = 1")
[ "$cards" = 9 ] || fail "only $cards of cards 1201 to 1209 are unlocked at quantity 0"
[ "$(query "SELECT is_completed FROM user_card_set WHERE card_set_id = 12")" = 1 ] || fail "set 12 is not completed"
pet=$(query "SELECT level, feed_cooldown_remain_time > 0, active_skill_remain_time > 0 FROM user_pet WHERE pet_id = 1")
[ "$pet" = "1 1 1" ] || fail "user_pet 1 holds \"$pet\" (level, cooldown running, skill running)"
[ "$(query "SELECT equipped_pet_id FROM user_data")" = 1 ] || fail "pet 1 is not equipped"
tutorials=$(query "SELECT group_concat(tutorial_id || ':' || action_type, ' ') FROM
    (SELECT * FROM user_tutorial WHERE tutorial_id IN (803, 902, 903) ORDER BY tutorial_id)")
[ "$tutorials" = "803:Finished 902:Finished 903:Finished" ] || fail "user_tutorial holds \"$tutorials\""

check_end coin user_coin
check_end food user_food

# The checks on broken copies of the package.
cp -r "$package" "$work/package"
sed -i 's/"card_set_12"/"card_set_gone"/' "$work/package/assets/Atlases/icon_atlas.json"
check_fails content "no card_set_12" 'sprite "card_set_12"'
sqlite3 "$work/package/app.gamedata" "DELETE FROM other_text WHERE other_text_type = 'BossName' AND reference_id = 3"
config_fails "no boss name of map 3" "map 3 of pet 5 has no BossName text"

echo "collections check: the run passed, user.gamedata holds its cards, set, pet, tutorials and ledger ends, the broken copies fail"
