#!/usr/bin/env bash
# The daily spin as the scripted run tests/scripts/daily_spin plays it, run twice with seed 1 on fresh
# data folders:
# - both runs pass and print the same "daily spin ball" lines and the same ledger;
# - every ball pays its amount times its multiplier (the amount at 0); pockets 1, 2, 4 and 5 pay map 1's
#   slot row (x M in premium mode) and pocket 3 at least trunc(Slot3Coin x the first jackpot row's
#   Multiplier) (x M);
# - the coin ledger balances, its daily_spin= is the balls' paid sum and its daily_spin_bonus= the coins of
#   the coin bonuses;
# - user.gamedata holds user_coin = the ledger's end, daily_spin_energy = 3 + the free spins the bonuses won
#   - the free spins spent, daily_spin_iap_energy = 3 - the premium spins spent, daily_spin_force_index
#   advanced once per ball over the six rows, daily_spin_bonus_reward_index once per bonus taken;
# - the screenshots are 640 x 1136 PNG pictures;
# and the checks of the package: --check-content and --check-config find nothing, but a package copy whose
# map atlas lacks "daily_spin_multiplier_inactive_3" (a Multiplier of the board) fails naming it.
#
#   daily_spin_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/../../devtools/script_check.sh" daily_spin "$@"

for run in 1 2; do
    code=0
    mkdir -p "$work/data$run"
    "$game" --headless --script "$script" --seed 1 --data-dir "$work/data$run" > "$work/run$run.out" 2>&1 || code=$?
    [[ $code -eq 0 ]] || fail "run $run exited with $code"
    grep -q "script: [0-9]* passed, 0 failed" "$work/run$run.out" || fail "a step of run $run failed"
    grep -E "\] (daily spin ball |ledger: )" "$work/run$run.out" > "$work/lines$run.txt"
done
cmp -s "$work/lines1.txt" "$work/lines2.txt" || fail "the two runs printed different balls or ledgers"
data="$work/data1"

package="$(dirname "$game")/package"
config=$(sqlite3 "$package/app.gamedata" "SELECT s.slot_1_coin, s.slot_2_coin, s.slot_3_coin, s.slot_4_coin, s.slot_5_coin,
    j.multiplier, (SELECT CAST(value AS INTEGER) FROM general_config WHERE key = 'DailySpinIAPMultiplier'),
    (SELECT COUNT(*) FROM daily_spin_force_sequence), (SELECT COUNT(*) FROM daily_spin_bonus_reward)
    FROM daily_spin_slot_config s, daily_spin_jackpot_config j WHERE s.unlock_map_count = 1 AND j.\"index\" = 1")
read -r totals < <(perl -e '
use strict;
use warnings;
use POSIX qw(floor);
sub fail { print STDERR "daily_spin check: @_\n"; exit 1; }
my @c = split /\|/, $ARGV[0];
my ($m, $forces, $bonuses) = @c[6, 7, 8];
my ($balls, $paid, $bonusCoins, $freeSpent, $premiumSpent, $spinsWon, $bonusTaken) = (0, 0, 0, 0, 0, 0, 0);
while (my $line = <STDIN>) {
    next unless $line =~ /\] daily spin ball (\d+): spin (free|premium), mode (normal|premium), pocket (\d), amount (\d+), multiplier (\d+), paid (\d+), bonus (\S+)$/;
    my ($n, $spin, $mode, $pocket, $amount, $multiplier, $total, $bonus) = ($1, $2, $3, $4, $5, $6, $7, $8);
    $n == ++$balls or fail "ball $n comes as ball $balls";
    my $rate = $mode eq "premium" ? $m : 1;
    if ($pocket == 3) {
        my $least = floor($c[2] * $c[5]) * $rate;
        $amount >= $least or fail "ball $n: the jackpot paid $amount, less than $least";
    } else {
        $amount == $c[$pocket - 1] * $rate or fail "ball $n: pocket $pocket paid $amount, not $c[$pocket - 1] x $rate";
    }
    $total == $amount * ($multiplier == 0 ? 1 : $multiplier) or fail "ball $n: paid $total for $amount x $multiplier";
    $paid += $total;
    $spin eq "free" ? ++$freeSpent : ++$premiumSpent;
    next if $bonus eq "none";
    ++$bonusTaken;
    my ($type, $count) = split /:/, $bonus;
    $bonusCoins += $count if $type eq "Coin";
    $spinsWon += $count if $type eq "DailySpinEnergy";
}
$balls >= 5 or fail "$balls balls, not 5";
my $force = ($balls % $forces) + 1;
my $bonusIndex = ($bonusTaken % $bonuses) + 1;
print join(" ", $paid, $bonusCoins, 3 + $spinsWon - $freeSpent, 3 - $premiumSpent, $force, $bonusIndex), "\n";
' "$config" < "$work/run1.out") || fail "the balls' lines"
read -r paid bonusCoins energy iapEnergy force bonusIndex <<< "$totals"

line=$(grep "\] ledger: coin start " "$work/run1.out" | tail -n 1)
[[ "$line" =~ end\ ([0-9]+)\ .*daily_spin=([0-9]+)\ daily_spin_bonus=([0-9]+)\ balanced$ ]] || fail "the coin ledger: $line"
[[ "${BASH_REMATCH[2]}" == "$paid" ]] || fail "the ledger's daily_spin=${BASH_REMATCH[2]}, the balls paid $paid"
[[ "${BASH_REMATCH[3]}" == "$bonusCoins" ]] || fail "the ledger's daily_spin_bonus=${BASH_REMATCH[3]}, the bonuses $bonusCoins"
coins=${BASH_REMATCH[1]}
stored=$(sqlite3 "$data/user.gamedata" "SELECT user_coin || ' ' || daily_spin_energy || ' ' || daily_spin_iap_energy || ' ' ||
    daily_spin_force_index || ' ' || daily_spin_bonus_reward_index FROM user_data")
[[ "$stored" == "$coins $energy $iapEnergy $force $bonusIndex" ]] ||
    fail "user_data holds $stored, not $coins $energy $iapEnergy $force $bonusIndex"
for picture in daily_spin_coin daily_spin_bonus daily_spin_jackpot daily_spin_premium; do
    check_screenshot "$data/$picture.png"
done

"$game" --check-content > "$work/content.out" 2>&1 || fail "the content check of the package failed"
grep -q "\] 0 problems$" "$work/content.out" || fail "the content check found problems"
"$game" --headless --check-config > "$work/config.out" 2>&1 || fail "the configuration check of the package failed"
grep -q "\] 0 problems$" "$work/config.out" || fail "the configuration check found problems"
cp -r "$package" "$work/package"
perl -MJSON::PP -0777 -i -pe '
    my $json = JSON::PP->new->canonical;
    my $atlas = $json->decode($_);
    $atlas->{sprites} = [grep { $_->{name} ne "daily_spin_multiplier_inactive_3" } @{$atlas->{sprites}}];
    $_ = $json->encode($atlas);' "$work/package/assets/Atlases/map_atlas.json"
code=0
"$game" --check-content --package-dir "$work/package" > "$work/broken-content.out" 2>&1 || code=$?
[[ $code -ne 0 ]] || fail "the content check passed a map atlas without daily_spin_multiplier_inactive_3"
grep -qF 'sprite "daily_spin_multiplier_inactive_3" (asked by DailySpinNode.CheckEarnReward) is not in atlas' \
    "$work/broken-content.out" || { cat "$work/broken-content.out" >&2; fail "no problem names the sprite"; }
rm -rf "$work/package"
echo "daily_spin check: $(grep -c "\] daily spin ball " "$work/run1.out") balls paid $paid, the ledger and the stored spins agree"
