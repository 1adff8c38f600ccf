# Sourced by the dungeon checks after a run that granted chests: chests_stored OUT DATA IDS checks that
# the gems and food the chests IDS (comma-separated, each granted once) pay are the last ledgers' chests=
# moves in the run's output OUT, that the gems and food stored in DATA/user.gamedata are the ledgers' ends,
# that every ledger balances, and that the cards stored are those the chest panels showed.
chests_stored() {  # OUT DATA IDS
    local out=$1 data=$2 ids=$3 balance paid line stored cards
    for balance in gem food; do
        paid=$(sqlite3 "$data/app.gamedata" "SELECT SUM(reward_$balance) FROM chest WHERE chest_id IN ($ids)")
        line=$(grep "\] ledger: $balance start " "$out" | tail -n 1)
        [[ "$line" =~ end\ (-?[0-9]+)\ chests=([0-9]+)\ balanced$ ]] || fail "the $balance ledger: $line"
        [[ "${BASH_REMATCH[2]}" -eq "$paid" ]] || fail "the chests paid $paid $balance, the ledger has ${BASH_REMATCH[2]}"
        stored=$(sqlite3 "$data/user.gamedata" "SELECT user_$balance FROM user_data")
        [[ "$stored" == "${BASH_REMATCH[1]}" ]] || fail "user_$balance is $stored, the ledger ends at ${BASH_REMATCH[1]}"
    done
    if grep "\] ledger: " "$out" | grep -qv "balanced$"; then fail "a ledger does not balance"; fi
    cards=$(grep -o "\] chest panel: icon [0-9]*, [0-9]* tiles ([0-9]* cards" "$out" |
        awk '{ sum += substr($8, 2) } END { print sum + 0 }')
    [[ $(sqlite3 "$data/user.gamedata" "SELECT COALESCE(SUM(quantity), 0) FROM user_card") -eq $cards ]] ||
        fail "the stored cards are not the $cards shown"
}
