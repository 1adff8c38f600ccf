#!/usr/bin/env bash
# The store's daily deals and details as tests/scripts/store_details plays them with seed 7 on a fresh
# data folder, and what reaches the disk:
# - the run passes every step ("script: N passed, 0 failed", exit 0) and its screenshots are 640 x 1136
#   PNG pictures;
# - after the quit user.gamedata holds the next day's deal of slot 1 taken (the watched video's energy)
#   and slots 2 and 3 on offer, products 402 and 451 bought once and 403 never, card 201 held, and the
#   coins, gems, energy, stacked energy and food the run's last ledger ends at;
# - on a copy of the package the content check without "shop_frame_card_2" in the UI atlas, and the
#   configuration check without card 1209's "CardName" text, fail naming them.
#
#   store_details_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" store_details "$@"

"$game" --headless --script "$script" --seed 7 --data-dir "$data" >"$work/run.out" 2>&1 || fail "the scripted run failed"
grep -qE "script: [0-9]+ passed, 0 failed" "$work/run.out" || fail "a step failed"
for picture in details_deals details_deals_taken details_chest_402 details_chest_451 details_card; do
    check_screenshot "$data/$picture.png"
done

deals=$(query "SELECT group_concat(slot || ':' || current_reward_type || ':' || purchased, ' ') FROM
    (SELECT * FROM user_daily_deal ORDER BY slot)")
[ "$deals" = "1:Energy:1 2:Card:0 3:Energy:0" ] || fail "user_daily_deal holds \"$deals\""
products=$(query "SELECT group_concat(store_product_id || ':' || purchase_count, ' ') FROM
    (SELECT * FROM user_store_product WHERE store_product_id IN (402, 403, 451) ORDER BY store_product_id)")
[ "$products" = "402:1 403:0 451:1" ] || fail "user_store_product holds \"$products\""
[ "$(query "SELECT quantity > 0 FROM user_card WHERE card_id = 201")" = 1 ] || fail "card 201 is not held"

check_end coin user_coin
check_end gem user_gem
check_end energy user_energy
check_end "stack energy" stack_energy
check_end food user_food

# The checks on broken copies of the package.
cp -r "$package" "$work/package"
sed -i 's/"shop_frame_card_2"/"shop_frame_card_gone"/' "$work/package/assets/Atlases/ui_atlas.json"
check_fails content "no shop_frame_card_2" \
    'sprite "shop_frame_card_2" (asked by DailyDealElementView.OnPurchasedChanged) is not in atlas'
sqlite3 "$work/package/app.gamedata" "DELETE FROM other_text WHERE other_text_type = 'CardName' AND reference_id = 1209"
config_fails "no name of card 1209" "other_text: card 1209 has no CardName text"

echo "store_details check: the run passed, user.gamedata holds its deals, products, card and ledger ends, the broken copies fail"
