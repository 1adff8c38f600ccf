#!/usr/bin/env bash
# The chest panels as the scripted run tests/scripts/chest_open shows them, run with seed 1 on a fresh
# data folder:
# - the run passes;
# - every chest panel shows its confirm button 0.5 + (2.133 for one tile, else 2.433) + 0.2 + 0.1 n +
#   0.2 + 0.5 s after it opened, for the n tiles its "chest panel:" line names (within one frame), and the
#   bonus chest banner its collect button after 3.050 s;
# - the player's cards (user_card, a new player holding none) are the cards the panel lines name, and
#   user_gem and user_food are the ends of the last ledger, whose chests= lines balance;
# - both screenshots are 640 x 1136 PNG pictures;
# and the checks of the package: --check-content and --check-config find nothing, but a package copy
# whose chest panel lacks the layout of nine tiles, or whose chest 4 draws one card more, fails naming it.
#
#   chest_open_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/../../devtools/script_check.sh" chest_open "$@"

code=0
"$game" --headless --script "$script" --seed 1 --data-dir "$data" > "$work/run.out" 2>&1 || code=$?
[[ $code -eq 0 ]] || fail "the run exited with $code"
grep -q "script: [0-9]* passed, 0 failed" "$work/run.out" || fail "a step failed"

cards=$(perl -e '
use strict;
use warnings;
sub fail { print STDERR "chest_open check: @_\n"; exit 1; }
my ($tiles, $cards, $panels) = (undef, 0, 0);
while (my $line = <STDIN>) {
    if ($line =~ /\] chest panel: icon \d+, (\d+) tiles \((\d+) cards, gems \d+, food \d+\), premium (yes|no)$/) {
        defined $tiles and fail "a chest panel opened before the last one showed its confirm";
        ($tiles, $cards) = ($1, $cards + $2);
        next;
    }
    next unless $line =~ /\] chest panel: confirm shown after ([0-9.]+) s$/;
    defined $tiles or fail "a confirm was shown without a chest panel line";
    my $expected = 0.5 + ($tiles == 1 ? 2.133 : 2.433) + 0.2 + 0.1 * $tiles + 0.2 + 0.5;
    abs($1 - $expected) <= 1 / 60 + 1e-6 or fail "$tiles tiles showed the confirm after $1 s, not $expected s";
    undef $tiles;
    ++$panels;
}
$panels == 4 or fail "$panels chest panels showed their confirm, not 4";
print "$cards\n";
' < "$work/run.out") || fail "the chest panels' timing"

grep -q "\] bonus chest panel: icon 2, collect shown after 3.050 s$" "$work/run.out" || fail "no collect after 3.050 s"
[[ $(grep -c "\] bonus chest done$" "$work/run.out") -eq 1 ]] || fail "the banner's callback did not run once"

held=$(sqlite3 "$data/user.gamedata" "SELECT SUM(quantity) FROM user_card")
[[ "$held" == "$cards" ]] || fail "the player holds $held cards, the panels showed $cards"
for balance in gem food; do
    line=$(grep "\] ledger: $balance start " "$work/run.out" | tail -n 1)
    [[ "$line" =~ end\ (-?[0-9]+)\ chests=[0-9]+\ balanced$ ]] || fail "the $balance ledger: $line"
    stored=$(sqlite3 "$data/user.gamedata" "SELECT user_$balance FROM user_data")
    [[ "$stored" == "${BASH_REMATCH[1]}" ]] || fail "user_$balance is $stored, the ledger ends at ${BASH_REMATCH[1]}"
done
for picture in chest_open bonus_chest; do
    check_screenshot "$data/$picture.png"
done

# The checks of the package, and of a copy without the layout of nine tiles and with chest 4 drawing one
# more card of any map.
"$game" --check-content > "$work/content.out" 2>&1 || fail "the content check of the package failed"
"$game" --headless --check-config > "$work/config.out" 2>&1 || fail "the configuration check of the package failed"
cp -r "$package" "$work/package"
perl -MJSON::PP -0777 -i -pe '
    my $json = JSON::PP->new->canonical->pretty;
    my $prefab = $json->decode($_);
    pop @{$prefab->{objects}[0]{components}[0]{LevelSpotlist}};
    $_ = $json->encode($prefab);' "$work/package/assets/Prefabs/UI/Main/EarnChestPanel.json"
sqlite3 "$work/package/app.gamedata" "UPDATE chest SET a_4_count = a_4_count + 1 WHERE chest_id = 4"
check_fails content "no layout of nine tiles" \
    'EarnChestPanelView: list "LevelSpotlist" has 8 entries, not 9 (used by EarnChestPanelView.Init)'
config_fails "chest 4 with ten rewards" "chest 4: its largest draw needs 10 reward tiles, more than the 9 of the chest panel"
echo "chest_open check: 4 chest panels on time, $cards cards held, the ledger's gems and food stored"
