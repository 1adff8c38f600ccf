#!/usr/bin/env bash
# The map screen's scripted runs on the default content, checked against the configuration they ran on
# (the package's app.gamedata, read with the sqlite3 shell):
#
# - tests/scripts/thirty_shots with seed 1, twice: both runs pass and print the same ledger; every paid
#   pocket logs its four shoot events in order (automatic shooting on: type 2); the "shoot_coin" values
#   add up to at least the coin line's buildings= plus slots= and at most that plus what the other
#   building kinds paid (blades=, toggles=, collectibles=: a blade still spinning after its shot's
#   pocket, or a collectible a frenzy ball collects, pays outside any shot); every coin pocket pays the
#   map's coin table value
#   for its amount times the launch energy; every slot pays, after each refill, the row its queue dealt;
#   every attack and steal pocket enters its scene and the map loads again.
# - the same script at launch energy 3: coins, energy, shields, gems and map pieces are multiplied by the
#   launch energy of their pocket, attacks, steal balls and frenzy seconds are not.
# - tests/scripts/frenzy with seed 1: the frenzy's coins are the sum of the frenzy coins of the buildings
#   its balls hit, times the launch energy, paid once, as "frenzy_coin_001" says.
#
#   mapscreen_runs.sh GAME SCRIPTS_DIR WORK_DIR
set -euo pipefail

game=$1
scripts=$2
work=$3
app="$(dirname "$game")/package/app.gamedata"

rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "map screen runs: $*" >&2
    exit 1
}

# run NAME SCRIPT: the script's run with seed 1 into $work/NAME.log (its data folder $work/NAME).
run() {
    mkdir -p "$work/$1"
    "$game" --headless --script "$2" --seed 1 --data-dir "$work/$1" > "$work/$1.log" 2>&1 ||
        fail "$1 failed: $(grep -m 3 'FAILED\|UNBALANCED' "$work/$1.log" | tr '\n' ' ')"
    grep -q "script: [0-9]* passed, 0 failed" "$work/$1.log" || fail "$1 did not end with every step passed"
}

run thirty "$scripts/thirty_shots"
run thirty_again "$scripts/thirty_shots"
diff <(grep '^\[[a-z]*\] ledger: ' "$work/thirty.log") <(grep '^\[[a-z]*\] ledger: ' "$work/thirty_again.log") > /dev/null ||
    fail "two runs with seed 1 print different ledgers"
[[ -s "$work/thirty/slot_effect.png" ]] || fail "no screenshot of a slot effect"
# (At launch energy 3 the last turns lower the launch energy instead of offering energy.)
sed 's/^set-launch-energy 1$/set-launch-energy 3/; /^expect-log "not enough energy"$/d' "$scripts/thirty_shots" \
    > "$work/thirty_shots_3"
grep -q '^set-launch-energy 3$' "$work/thirty_shots_3" || fail "the script sets no launch energy"
run thirty3 "$work/thirty_shots_3"
run frenzy "$scripts/frenzy"

sqlite3 -separator ' ' "$app" "SELECT reward_amount, final_reward_amount FROM map_slot_reward_coin WHERE map_id = 1" \
    > "$work/coins.txt"
sqlite3 -separator ' ' "$app" "SELECT reward_queue, \"index\", slot_reward_type, reward_amount, rarity FROM slot_reward_queue" \
    > "$work/queues.txt"
sqlite3 -separator ' ' "$app" "SELECT n.node_id, l.frenzy_coin FROM node n JOIN node_level l ON l.node_id = n.node_id AND l.level = 1 WHERE n.map_id = 1" \
    > "$work/frenzy_coins.txt"

# The log lines of a run, without their level.
lines() { sed 's/^\[[a-z]*\] //' "$work/$1.log"; }

# Every pocket's shoot events in order, and their sum against the ledger's coin sources.
lines thirty | awk '
    /^ledger: slot reward of shot / { pockets++ }
    # (The one-time "shoot_after_first_attack" and its kin are not shoot events of a pocket.)
    /^track stats: shoot_/ && !/^track stats: shoot_after_first_/ {
        split($3, name, "_"); shot = name[length(name)]
        kind = $3; sub("_" shot "$", "", kind)
        expect = step == 0 ? "shoot_type" : step == 1 ? "shoot_slot" : step == 2 ? "shoot_slot_reward" : "shoot_coin"
        if (step == 2 ? kind !~ /^shoot_slot_reward_/ : kind != expect) { print "out of order at " $0; bad = 1 }
        if (step == 0) { first = shot; if ($4 != 2) { print "not automatic: " $0; bad = 1 } }
        else if (shot != first) { print "another shot in the middle: " $0; bad = 1 }
        if (step == 3) { coins += $4; tracked++ }
        step = (step + 1) % 4
    }
    /^ledger: coin start / {
        for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "buildings" || kv[1] == "slots") sources += kv[2]; else if (kv[1] ~ /^(blades|toggles|collectibles)$/) kinds += kv[2] }
    }
    END {
        if (tracked == 0 || tracked != pockets) { print "pockets " pockets ", tracked " tracked; bad = 1 }
        if (coins < sources || coins > sources + kinds) {
            print "shoot_coin adds up to " coins ", the ledger has " sources " and " kinds " of the other kinds"; bad = 1
        }
        exit bad
    }' || fail "the shoot events of thirty_shots"

# Pocket amounts: "ledger: slot reward of shot S: pocket P, slot N, rarity R, TYPE AMOUNT, final F, launch energy E".
check_amounts() {
    lines "$1" | awk -v coins="$work/coins.txt" '
        BEGIN { while ((getline line < coins) > 0) { split(line, f, " "); table[f[1]] = f[2] } }
        /^ledger: slot reward of shot / {
            gsub(",", ""); type = $13; amount = $14; final = $16; energy = $19
            if (type == "Coin") expect = table[amount] * energy
            else if (type == "Energy" || type == "Shield" || type == "Gem" || type == "MapPiece") expect = amount * energy
            else expect = amount
            if (final != expect) { print "pays " final " for " $0 " (expected " expect ")"; bad = 1 }
            seen[energy] = 1
        }
        END { exit bad }' || fail "the pocket amounts of $1"
}
check_amounts thirty
check_amounts thirty3
grep -q 'ledger: slot reward of shot .*launch energy 3$' "$work/thirty3.log" ||
    fail "thirty_shots at launch energy 3 paid no pocket at launch energy 3"

# Every refill's row is what the slot pays next.
lines thirty | awk -v queues="$work/queues.txt" '
    BEGIN { while ((getline line < queues) > 0) { split(line, f, " "); row[f[1] " " f[2]] = f[3] " " f[4] " " f[5] } }
    /^=== slot [0-9]+ updated with reward queue / {
        gsub(",", ""); slot = $3; dealt[slot] = row[$8 " " $11]
        if (dealt[slot] == "") { print "no queue row for " $0; bad = 1 }
    }
    /^ledger: slot reward of shot / {
        gsub(",", ""); slot = $10
        if ($13 == "MapPiece") next  # the map-piece rider, paid on top of the dealt reward
        if (slot in dealt && dealt[slot] != $13 " " $14 " " $12) { print "slot " slot " was dealt " dealt[slot] " but paid " $0; bad = 1 }
        checked++
    }
    END { if (checked == 0) bad = 1; exit bad }' || fail "the refills of thirty_shots"

# Attack and steal pockets leave for their scene, and the map comes back.
lines thirty | awk '
    /^earn slot reward - (Attack|Steal) [0-9]+, reward x [0-9]+$/ { visits++; pending = $5 == "Attack" ? "Attack" : "Steal" }
    /^scene loaded: / { if ($3 == pending) { entered++; back = 1; pending = "" } else if ($3 == "Map" && back) { returned++; back = 0 } }
    END { if (visits == 0 || entered != visits || returned != visits) { print visits " visits, " entered " entered, " returned " back"; exit 1 } }' ||
    fail "the attack and steal visits of thirty_shots"

# The frenzy's coins: the frenzy coins of every building a frenzy ball hit, times launch energy 1.
lines frenzy | awk -v table="$work/frenzy_coins.txt" '
    BEGIN { while ((getline line < table) > 0) { split(line, f, " "); coin[f[1]] = f[2] } }
    /^frenzy ball [0-9]+: hits \[/ { s = $0; sub(/.*hits \[/, "", s); sub(/\].*/, "", s); n = split(s, ids, ", "); for (i = 1; i <= n; i++) if (ids[i] != "") sum += coin[ids[i]] }
    /^track stats: frenzy_coin_001 / { tracked = $4 }
    /^ledger: frenzy 1 paid / { paid = $5; payments++ }
    END {
        if (sum == 0 || tracked != sum || paid != sum || payments != 1) { print "hits " sum ", tracked " tracked ", paid " paid " (" payments "x)"; exit 1 }
    }' || fail "the coins of the frenzy"

echo "map screen runs: passed"
