#!/usr/bin/env bash
# The building payments of map 1 as the scripted run tests/scripts/hits_map1 prints them, run twice with
# seed 1 on fresh data folders:
# - both runs pass and print the same ledger;
# - every counted hit of a shot line follows its building's count (1, 2, ... up to the trigger count,
#   then 0 again); only the hit that reaches the trigger count pays, and its count is 0 afterwards;
# - a coin payment is the reward row's amount (cut to an integer) times the shot's launch energy times
#   the coin multiplier its payment line names (the player has no coin pet), and its coin text shows it
#   in "n0" form; a shot's coin payments and the payments of the other building kinds in it (the
#   payment lines by blades, toggles and collectibles) add up to its ShootEarnCoin;
# - the ledger taken after the launches balances, its coins having grown by the sum of the ShootEarnCoin
#   of the shots and the coins the jester dropped; the coins stored in user.gamedata are the last
#   ledger's end;
# - the screenshots are PNG pictures.
#
#   hits_map1_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" hits_map1 "$@"
source "$(dirname "$0")/two_runs.sh"
run_twice
same_in_both_runs "ledger: " ledger
[[ -s "$work/ledger1.txt" ]] || fail "no ledger printed"

stored=$(sqlite3 "$work/data1/user.gamedata" "SELECT user_coin FROM user_data")
for picture in hits_coin_text hits_coin_text_3 hits_upgrade_star; do
    check_png "$work/data1/$picture.png"
done

perl -e '
use strict;
use warnings;
my $stored = shift;
sub fail { print STDERR "hits_map1 check: @_\n"; exit 1; }
sub grouped { my $n = reverse shift; $n =~ s/(\d{3})(?=\d)/$1,/g; return scalar reverse $n; }
my (%count, %multiplier, $shots, $sum, $kinds, $dropped, @ledgers);
$kinds = 0;
$dropped = 0;
while (my $line = <STDIN>) {
    if ($line =~ /ledger: coin start (-?\d+) end (-?\d+)(.*)$/) { push @ledgers, [$1, $2, $3]; next; }
    if ($line =~ /ledger: paid coin (\d+) by (\w+), node (\d+), at multiplier ([0-9.]+)$/) {
        my ($coins, $source, $node, $at) = ($1, $2, $3, $4);
        if ($source eq "buildings") { $multiplier{$node} = $at; }
        elsif ($source eq "dropped_coins") { $dropped += $coins; }
        else { $kinds += $coins; }
        next;
    }
    next unless $line =~ /\] (shot \d+): launch energy (\d+), .*, counted \[(.*)\], ShootEarnCoin (-?\d+)$/;
    my ($shot, $energy, $counted, $coins) = ($1, $2, $3, $4);
    my $paidCoins = 0;
    ++$shots;
    for my $entry (split /, (?=\d+ \d+\/)/, $counted) {
        $entry =~ /^(\d+) (\d+)\/(\d+)(?: paid (\w+) (-?\d+) of ([0-9.]+)(?: shows "([^"]*)")? now (\d+))?$/
            or fail "$shot: cannot read the counted hit \"$entry\"";
        my ($node, $reached, $trigger, $type, $paid, $amount, $shows, $now) = ($1, $2, $3, $4, $5, $6, $7, $8);
        my $expected = ($count{$node} // 0) + 1;
        $reached == $expected or fail "$shot: building $node counted $reached, not $expected";
        if ($reached == $trigger) {
            defined $type or fail "$shot: building $node reached its trigger count $trigger and paid nothing";
            $now == 0 or fail "$shot: building $node has $now hits left after paying";
            if ($type eq "Coin") {
                # The rules scale in single precision: a product that is a whole number may come out one less.
                my $m = $multiplier{$node} // 1;
                my $scaled = int($amount) * $energy * $m;
                ($paid == int($scaled + 1e-3) || $paid == int($scaled - 1e-3))
                    or fail "$shot: building $node paid $paid, not $amount x $energy x $m";
                defined $shows && $shows eq grouped($paid) or fail "$shot: building $node paid $paid and showed \"" . ($shows // "") . "\"";
                $paidCoins += $paid;
            }
            $count{$node} = 0;
        } else {
            !defined $type or fail "$shot: building $node paid at $reached of $trigger";
            $count{$node} = $reached;
        }
    }
    $paidCoins + $kinds == $coins or fail "$shot: its payments add up to $paidCoins + $kinds, its ShootEarnCoin is $coins";
    $kinds = 0;
    $sum += $coins;
}
$shots == 30 or fail "$shots shot lines, not 30";
@ledgers == 2 or fail scalar(@ledgers) . " coin ledger lines, not 2 (the step and the end)";
my ($start, $end, $rest) = @{$ledgers[0]};
my $sources = 0;
$sources += $1 while $rest =~ /(?:buildings|blades|toggles|collectibles)=(-?\d+)/g;
$sources == $sum or fail "the coin ledger after the launches reads \"$rest\", its building sources should add up to $sum";
$end == $start + $sum + $dropped or fail "the coins went from $start to $end, not by the $sum of the shots and $dropped dropped";
$end > $start or fail "the coins did not grow";
for my $ledger (@ledgers) { $ledger->[2] =~ / balanced$/ or fail "a coin ledger does not balance"; }
$ledgers[1][1] == $stored or fail "user.gamedata holds $stored coins, the ledger ends at $ledgers[1][1]";
print "hits_map1 check: 30 shots, $sum coins paid, the ledger balances\n";
' "$stored" < "$work/run1.out"
