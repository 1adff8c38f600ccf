#!/usr/bin/env bash
# scripts/report.sh over two maps and two seeds: two jobs on this machine, then the same runs through two
# loopback "machines" (tests/devtools/loopback_ssh in place of ssh). The merged reports are byte for byte
# alike, each map has its plot, and the job log names both machines; a node-coin fan-out merges and
# plots too; a run that fails is named by map, seed and machine, and the script fails.
# Usage: report_fanout.sh REPO GAME WORK_DIR
set -euo pipefail
repo="$1"
export QUORVELL_GAME="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAILED: $*"; exit 1; }
run_options=(-- --launch-count 3 --add-angle 60)

bash "$repo/scripts/report.sh" --maps 1,2 --seeds 1,2 --jobs 2 --out "$work/local" "${run_options[@]}" \
  > "$work/local.out" 2> "$work/local.err" || { cat "$work/local.err"; fail "the local fan-out failed"; }
printf 'loopback1\nloopback2\n' > "$work/hosts"
# Without SHELL, as CI may start: the remote side must still run the jobs.
env -u SHELL bash "$repo/scripts/report.sh" --maps 1,2 --seeds 1,2 --jobs 1 --sshloginfile "$work/hosts" \
  --ssh "$repo/tests/devtools/loopback_ssh" --out "$work/hosts-out" "${run_options[@]}" \
  > "$work/hosts.out" 2> "$work/hosts.err" || { cat "$work/hosts.err"; fail "the fan-out over two hosts failed"; }

for map in 1 2; do
  for seed in 1 2; do
    [ -s "$work/local/map$map/seed$seed/stdout" ] || fail "no report of map $map, seed $seed"
    grep -q "^report: 12 shots in " "$work/local/map$map/seed$seed/stderr" || fail "no report: line of map $map, seed $seed"
  done
  merged="$work/local/map$map/launch_angle_report.txt"
  [ "$(wc -l < "$merged")" -eq 5 ] || fail "map $map: expected the header and 4 angles in $merged"
  awk 'NR > 1 && $2 + $3 + $4 + $5 + $6 != 6 { exit 1 }' "$merged" || fail "map $map: a line without its 6 drops"
  cmp "$merged" "$work/hosts-out/map$map/launch_angle_report.txt" || fail "map $map: the two fan-outs differ"
  [ -s "$work/local/map$map/launch_angle_report.png" ] || fail "map $map: no plot"
done
grep -qE '^fan-out: 4 runs, 2 jobs, 48 shots in [0-9.]+ s: [0-9]+ shots/s$' "$work/local.out" || fail "the fan-out line: $(cat "$work/local.out")"
for host in loopback1 loopback2; do
  cut -f2 "$work/hosts-out/joblog" | grep -qx "$host" || fail "the job log names no $host"
done

bash "$repo/scripts/report.sh" --kind node-coin --maps 1 --seeds 1 --out "$work/coins" -- --launch-count 5 \
  > "$work/coins.out" 2> "$work/coins.err" || { cat "$work/coins.err"; fail "the node-coin fan-out failed"; }
[ -s "$work/coins/map1/node_coin_report.txt" ] && [ -s "$work/coins/map1/node_coin_report.png" ] || fail "no node-coin report or plot"

if bash "$repo/scripts/report.sh" --maps 2 --seeds 3 --sshloginfile "$work/hosts" --ssh "$repo/tests/devtools/loopback_ssh" \
  --out "$work/broken" -- --launch-force none > "$work/broken.out" 2> "$work/broken.err"; then
  fail "a fan-out whose run failed exited 0"
fi
grep -qE "^report.sh: the run of map 2, seed 3 failed on loopback[12] \(exit 2" "$work/broken.err" || fail "the failed run is not named: $(cat "$work/broken.err")"
[ ! -e "$work/broken/map2/launch_angle_report.txt" ] || fail "a map with a failed run was merged"
echo "report fan-out: local and loopback runs merge alike"
rm -rf "$work"
