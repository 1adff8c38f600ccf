#!/usr/bin/env bash
# Prints how many build jobs to run at once: one per core, but no more than the memory available holds
# at 1.5 GB per job (the largest compiles and links of the project need up to about 1 GB), and at least 1.
# The memory available is the kernel's MemAvailable or, inside a container with a memory limit, what is
# left of that limit (its reclaimable file cache counted as free), whichever is less.
# QUORVELL_JOBS, when set, is printed as it is.
set -euo pipefail

if [ -n "${QUORVELL_JOBS:-}" ]; then
  echo "$QUORVELL_JOBS"
  exit 0
fi

readonly per_job_kb=$((1536 * 1024))
jobs=$(nproc)

available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)

# cgroup v2, else v1: the limit, the usage and the inactive file cache in the usage.
cgroup=/sys/fs/cgroup
if [ -r "$cgroup/memory.max" ]; then
  limit=$(cat "$cgroup/memory.max")
  usage=$(cat "$cgroup/memory.current" 2>/dev/null || echo 0)
  cache=$(awk '$1 == "inactive_file" { print $2 }' "$cgroup/memory.stat" 2>/dev/null || true)
elif [ -r "$cgroup/memory/memory.limit_in_bytes" ]; then
  limit=$(cat "$cgroup/memory/memory.limit_in_bytes")
  usage=$(cat "$cgroup/memory/memory.usage_in_bytes" 2>/dev/null || echo 0)
  cache=$(awk '$1 == "total_inactive_file" { print $2 }' "$cgroup/memory/memory.stat" 2>/dev/null || true)
else
  limit=max
fi
# "max" (v2) or a huge number (v1) means no limit.
if [[ "$limit" =~ ^[0-9]+$ ]] && [ "${#limit}" -lt 19 ]; then
  left_kb=$(((limit - usage + ${cache:-0}) / 1024))
  if [ -z "$available_kb" ] || [ "$left_kb" -lt "$available_kb" ]; then available_kb=$left_kb; fi
fi

if [ -n "$available_kb" ]; then
  by_memory=$((available_kb / per_job_kb))
  [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
fi
[ "$jobs" -lt 1 ] && jobs=1
echo "$jobs"
