#!/usr/bin/env bash
# The store as tests/scripts/store plays it with seed 7 on a fresh data folder, and what reaches the disk:
# - the run passes every step ("script: N passed, 0 failed", exit 0) and its screenshots are 640 x 1136
#   PNG pictures;
# - after the quit user.gamedata holds products 301, 401, 402, 451 and 101 bought once and 403 and 102
#   never, and the coins, gems, energy (with the stacked energy) and food the run's last ledger ends at;
# - on a copy of the package the content check without "shop_301" in the icon atlas, and the
#   configuration check with chest product 402's reward group made a coin reward, fail naming them.
#
#   store_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" store "$@"

"$game" --headless --script "$script" --seed 7 --data-dir "$data" >"$work/run.out" 2>&1 || fail "the scripted run failed"
grep -qE "script: [0-9]+ passed, 0 failed" "$work/run.out" || fail "a step failed"
for picture in store_energy store_chest_locked store_chest store_detail store_top_up store_coin store_gem; do
    check_screenshot "$data/$picture.png"
done

products=$(query "SELECT group_concat(store_product_id || ':' || purchase_count, ' ') FROM
    (SELECT * FROM user_store_product WHERE store_product_id IN (101, 102, 301, 401, 402, 403, 451)
     ORDER BY store_product_id)")
[ "$products" = "101:1 102:0 301:1 401:1 402:1 403:0 451:1" ] || fail "user_store_product holds \"$products\""

check_end coin user_coin
check_end gem user_gem
check_end energy user_energy
check_end "stack energy" stack_energy
check_end food user_food

# The checks on broken copies of the package.
cp -r "$package" "$work/package"
sed -i 's/"shop_301"/"shop_301_gone"/' "$work/package/assets/Atlases/icon_atlas.json"
check_fails content "no shop_301" 'sprite "shop_301" (asked by StoreProductElementView.Init) is not in atlas'
sqlite3 "$work/package/app.gamedata" "UPDATE reward SET reward_type = 'Coin', reward_reference_id = 0 WHERE reward_group = 2402"
config_fails "a chest product giving coins" \
    'store_product 402: reward group 2402 (unlocked maps: 1) is not one "Chest" reward naming a chest'

echo "store check: the run passed, user.gamedata holds its purchases and ledger ends, the broken copies fail"
