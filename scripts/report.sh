#!/usr/bin/env bash
# Runs the map report over maps and seeds in parallel, on this machine or several, then merges and plots
# each map's reports.
#
# Usage: scripts/report.sh [--kind K] [--board B] [--maps 1,2,...] [--seeds 1-8|1,3] [--jobs N]
#                          [--sshloginfile FILE] [--ssh CMD] --out DIR [-- run options]
#   --kind K            launch-angle (default) or node-coin
#   --board B           map (default) or daily-spin (with the world pool of each map)
#   --maps LIST         the maps, "1,2,3" (default 1)
#   --seeds LIST        the seeds, "1-8", "1,3" or both "1-4,9" (default 1)
#   --jobs N            runs at a time on each machine (default one per core of this one)
#   --sshloginfile FILE the machines (GNU parallel's format); each has the same checkout and build at the
#                       same path (the jobs run in --workdir .); default this machine alone
#   --ssh CMD           the ssh command for --sshloginfile (tests use tests/devtools/loopback_ssh)
#   --out DIR           the results, made when missing
#   -- ...              options of every run (`build/quorvell --report ...`: --launch-count, --add-angle, ...);
#                       without --data-dir a run measures a fresh progress
#
# Each run (one map and seed) is a headless `build/quorvell --report K` into a scratch folder of its own
# on the machine that runs it; it prints its report file on standard output and its "report:" lines on
# standard error, which GNU parallel keeps in DIR/mapM/seedS/stdout and stderr, so nothing is copied
# back. DIR/joblog names each run's machine. Then each map's reports are merged into DIR/mapM/ (the
# report's file name) and plotted beside it ("launch_angle_report.png": the pocket shares per angle,
# stacked, and below them the dungeon hits per launch and max_node_coin; "node_coin_report.png": the
# coins of each building, the attack and the steal). The last line:
#   fan-out: R runs, J jobs, N shots in T s: X shots/s
# A run that fails makes the script exit 1 after naming its map, seed and machine; its map is not merged.
# The game is build/quorvell of this checkout, or $QUORVELL_GAME (the same path on every machine).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${QUORVELL_GAME:-$root/build/quorvell}"
kind=launch-angle
board=map
maps=1
seeds=1
jobs=""
sshloginfile=""
ssh=""
out=""

usage() {
  sed -n '4,17p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
fail() {
  echo "report.sh: $*" >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case "$1" in
    --kind) kind="${2:-}"; shift 2 ;;
    --board) board="${2:-}"; shift 2 ;;
    --maps) maps="${2:-}"; shift 2 ;;
    --seeds) seeds="${2:-}"; shift 2 ;;
    --jobs) jobs="${2:-}"; shift 2 ;;
    --sshloginfile) sshloginfile="${2:-}"; shift 2 ;;
    --ssh) ssh="${2:-}"; shift 2 ;;
    --out) out="${2:-}"; shift 2 ;;
    --) shift; break ;;
    -h|--help) usage ;;
    *) fail "unknown option $1 (--help lists them)" ;;
  esac
done
run_options=("$@")

case "$kind" in
  launch-angle) file=launch_angle_report.txt ;;
  node-coin) file=node_coin_report.txt ;;
  *) fail "--kind $kind: expected launch-angle or node-coin" ;;
esac
[ -n "$out" ] || fail "--out DIR is needed"
[[ "$maps" =~ ^[0-9]+(,[0-9]+)*$ ]] || fail "--maps $maps: expected numbers such as 1,2,3"
[[ "$seeds" =~ ^[0-9]+(-[0-9]+)?(,[0-9]+(-[0-9]+)?)*$ ]] || fail "--seeds $seeds: expected 1-8, 1,3 or both"
[ -z "$jobs" ] || [[ "$jobs" =~ ^[1-9][0-9]*$ ]] || fail "--jobs $jobs: expected a number of 1 or more"
[ -z "$sshloginfile" ] || [ -f "$sshloginfile" ] || fail "--sshloginfile $sshloginfile: no such file"
[ -z "$ssh" ] || [ -n "$sshloginfile" ] || fail "--ssh needs --sshloginfile"
[ -x "$game" ] || fail "no game at $game (bash scripts/build.sh builds it)"

if ! command -v parallel >/dev/null || ! command -v gnuplot >/dev/null; then
  bash "$root/scripts/install-deps.sh"
fi

# The seeds one by one.
seed_list=()
IFS=, read -r -a parts <<< "$seeds"
for part in "${parts[@]}"; do
  if [[ "$part" == *-* ]]; then
    for ((s = ${part%-*}; s <= ${part#*-}; s++)); do seed_list+=("$s"); done
  else
    seed_list+=("$part")
  fi
done
IFS=, read -r -a map_list <<< "$maps"
[ ${#seed_list[@]} -gt 0 ] || fail "--seeds $seeds: no seed"

mkdir -p "$out"
out="$(cd "$out" && pwd)"
jobs="${jobs:-$(nproc)}"
hosts=1
if [ -n "$sshloginfile" ]; then
  hosts="$(grep -cvE '^[[:space:]]*(#|$)' "$sshloginfile" || true)"
  [ "$hosts" -gt 0 ] || fail "--sshloginfile $sshloginfile names no machine"
fi

# One run: a scratch folder of its own on the machine that runs it, gone afterwards; the run's own lines
# go to standard error, its report file to standard output.
data_option='--data-dir "$d/progress"'
for option in "${run_options[@]}"; do [ "$option" = --data-dir ] && data_option=""; done
quoted_options=""
for option in "${run_options[@]}"; do quoted_options+=" $(printf '%q' "$option")"; done
job="d=\$(mktemp -d) && trap 'rm -rf \"\$d\"' EXIT && $(printf '%q' "$game") --headless --report $kind --board $board"
job+=" --map {1} --seed {2} $data_option --out \"\$d\"$quoted_options 1>&2 && cat \"\$d/$file\""

parallel_options=(--will-cite --halt never --jobs "$jobs" --joblog "$out/joblog" --results "$out/map{1}/seed{2}/")
if [ -n "$sshloginfile" ]; then
  parallel_options+=(--sshloginfile "$sshloginfile" --workdir .)
  [ -z "$ssh" ] || parallel_options+=(--ssh "$ssh")
fi

rm -f "$out/joblog"
started=$(date +%s.%N)
set +e
parallel "${parallel_options[@]}" "$job" ::: "${map_list[@]}" ::: "${seed_list[@]}" > /dev/null
set -e
ended=$(date +%s.%N)

# The runs that failed, by map, seed and machine (the joblog's columns: Seq Host Starttime JobRuntime
# Send Receive Exitval Signal Command).
status=0
declare -A failed_map=()
while IFS=$'\t' read -r _ host _ _ _ _ exitval signal command; do
  [ "$exitval" = 0 ] && [ "$signal" = 0 ] && continue
  map="$(sed -nE 's/.* --map ([0-9]+) .*/\1/p' <<< "$command")"
  seed="$(sed -nE 's/.* --seed ([0-9]+) .*/\1/p' <<< "$command")"
  echo "report.sh: the run of map $map, seed $seed failed on ${host:-this machine} (exit $exitval, signal $signal)" >&2
  failed_map[$map]=1
  status=1
done < <(tail -n +2 "$out/joblog")
# A run ends with its report on standard output, so one that exited 0 with nothing there never ran the game
# (a machine whose shell could not start the job, say).
for map in "${map_list[@]}"; do
  for seed in "${seed_list[@]}"; do
    [ -z "${failed_map[$map]:-}" ] || continue
    [ -f "$out/map$map/seed$seed/stdout" ] || continue
    [ -s "$out/map$map/seed$seed/stdout" ] && continue
    echo "report.sh: the run of map $map, seed $seed wrote no report (see $out/map$map/seed$seed/stderr)" >&2
    failed_map[$map]=1
    status=1
  done
done
runs=$(( $(wc -l < "$out/joblog") - 1 ))
[ "$runs" -eq $(( ${#map_list[@]} * ${#seed_list[@]} )) ] || {
  echo "report.sh: $runs of $(( ${#map_list[@]} * ${#seed_list[@]} )) runs were made" >&2
  status=1
}

shots=0
for map in "${map_list[@]}"; do
  for seed in "${seed_list[@]}"; do
    errors="$out/map$map/seed$seed/stderr"
    [ -f "$errors" ] || continue
    n="$(sed -nE 's/^report: ([0-9]+) shots in .*/\1/p' "$errors" | tail -1)"
    shots=$(( shots + ${n:-0} ))
  done
done

plot() {
  local folder="$1" map="$2"
  if [ "$kind" = launch-angle ]; then
    gnuplot 2> >(grep -v "^Warning: empty" >&2) <<EOF
set terminal pngcairo size 1000,900 font "DejaVu Sans,11" noenhanced
set output "$folder/launch_angle_report.png"
set datafile separator " "
set multiplot layout 2,1 title "Map $map ($board): launch-angle report over ${#seed_list[@]} seeds"
set key outside right
set style data histograms
set style histogram rowstacked
set style fill solid 0.9 border -1
set boxwidth 0.85
set yrange [0:1]
set ylabel "share of the drops"
set xlabel "launch angle (degrees)"
set xtics rotate by -60
total(a,b,c,d,e) = (a + b + c + d + e) > 0 ? (a + b + c + d + e) : 1
plot for [i=2:6] "$folder/$file" using (column(i) / total(\$2,\$3,\$4,\$5,\$6)):xtic(int(\$1) % 15 == 0 ? stringcolumn(1) : "") \
     title columnheader(i)
unset style
set style data linespoints
set yrange [0:*]
set y2range [0:*]
set ytics nomirror
set y2tics
set xtics norotate
set ylabel "dungeon hits per launch"
set y2label "max_node_coin"
plot "$folder/$file" using 1:(\$7 / total(\$2,\$3,\$4,\$5,\$6)) axes x1y1 pt 7 ps 0.6 title "dungeon hits per launch", \
     "" using 1:8 axes x1y2 pt 5 ps 0.6 title "max_node_coin"
unset multiplot
EOF
  else
    local data="$folder/node_coin_report.dat"
    awk -F', ' 'NF == 2 { print $1, $2; next } { rest[++n] = $0 } END { print "attack", rest[1]; print "steal", rest[2] }' \
      "$folder/$file" > "$data"
    gnuplot <<EOF
set terminal pngcairo size 1000,600 font "DejaVu Sans,11" noenhanced
set output "$folder/node_coin_report.png"
set title "Map $map ($board): coins per building over ${#seed_list[@]} seeds"
set style fill solid 0.85 border -1
set boxwidth 0.7
set yrange [0:*]
set ylabel "coins"
set xlabel "building id; what attacks and steals would have paid"
set format y "%.0f"
plot "$data" using 0:2:xtic(1) with boxes notitle
EOF
    rm -f "$data"
  fi
}

for map in "${map_list[@]}"; do
  [ -z "${failed_map[$map]:-}" ] || continue
  inputs=()
  for seed in "${seed_list[@]}"; do inputs+=("$out/map$map/seed$seed/stdout"); done
  if ! "$game" --merge-reports "$out/map$map/$file" "${inputs[@]}"; then
    echo "report.sh: the reports of map $map do not merge" >&2
    status=1
    continue
  fi
  plot "$out/map$map" "$map" || { echo "report.sh: the plot of map $map failed" >&2; status=1; }
done

awk -v r="$runs" -v j=$(( jobs * hosts )) -v n="$shots" -v a="$started" -v b="$ended" 'BEGIN {
  t = b - a; rate = (t > 0) ? n / t : 0
  printf "fan-out: %d runs, %d jobs, %d shots in %.2f s: %.0f shots/s\n", r, j, n, t, rate }'
exit "$status"
