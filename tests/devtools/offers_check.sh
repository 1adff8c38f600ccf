#!/usr/bin/env bash
# The offers as tests/scripts/offers plays them with seed 7 on a fresh data folder, and what reaches the
# disk:
# - the run passes every step ("script: N passed, 0 failed", exit 0) and its screenshots are 640 x 1136
#   PNG pictures;
# - after the quit user.gamedata holds products 601, 202 and 501 bought once and 701, 702 and 602 never,
#   pack slot 1's time at 0, the 3 map pieces bought, and the coins, gems and energy (with the stacked
#   energy) the run's last ledger ends at;
# - on a copy of the package the content check without "starter_pack_button_1" in the UI atlas, and the
#   configuration check with map pack 613's original_cost_sku emptied, fail naming them.
#
#   offers_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" offers "$@"

"$game" --headless --script "$script" --seed 7 --data-dir "$data" >"$work/run.out" 2>&1 || fail "the scripted run failed"
grep -qE "script: [0-9]+ passed, 0 failed" "$work/run.out" || fail "a step failed"
for picture in offers_pack_601 offers_reveal offers_follow_up offers_question offers_pack_602 offers_pack_chest offers_multiplier \
               offers_top_up_store offers_top_up_map offers_map_pieces offers_energy; do
    check_screenshot "$data/$picture.png"
done

products=$(query "SELECT group_concat(store_product_id || ':' || purchase_count, ' ') FROM
    (SELECT * FROM user_store_product WHERE store_product_id IN (202, 501, 601, 602, 701, 702)
     ORDER BY store_product_id)")
[ "$products" = "202:1 501:1 601:1 602:0 701:0 702:0" ] || fail "user_store_product holds \"$products\""
[ "$(query "SELECT pack_1_remain_time FROM user_data")" = 0 ] || fail "pack slot 1's time is not 0"
[ "$(query "SELECT user_map_piece FROM user_data")" = 3 ] || fail "user_data does not hold the 3 map pieces"
check_end coin user_coin
check_end gem user_gem
check_end energy user_energy
check_end "stack energy" stack_energy

# The checks on broken copies of the package.
cp -r "$package" "$work/package"
sed -i 's/"starter_pack_button_1"/"starter_pack_button_1_gone"/' "$work/package/assets/Atlases/ui_atlas.json"
check_fails content "no starter_pack_button_1" \
    'sprite "starter_pack_button_1" (asked by StarterPackPanelView.Init) is not in atlas'
sqlite3 "$work/package/app.gamedata" "UPDATE store_product SET original_cost_sku = '' WHERE store_product_id = 613"
config_fails "no original product of 613" 'store_product 613: a "BundlePack" product with an empty original_cost_sku'

echo "offers check: the run passed, user.gamedata holds its purchases, slot time, map pieces and ledger ends, the broken copies fail"
