#!/usr/bin/env bash
# Runs the fuzz targets for a long time: each target for SECONDS (default 4 hours), JOBS
# of them at once (default 4), each target in PROCS processes (default 1, one core each)
# that share a corpus growing in WORK/corpus/<target> from the build's seeds. A target
# given as NAME:PROCS gets its own count. Crashes, hangs over TIMEOUT seconds (default 1)
# and leaks land in WORK/artifacts/<target>/; each process's log in
# WORK/logs/<target>.<k>.log, and every target's executions, summed over its processes,
# in WORK/logs/summary.txt.
#
#   fuzz/run_long.sh [-b BUILD] [-w WORK] [-t SECONDS] [-j JOBS] [-p PROCS] [TARGET[:PROCS]...]
#
# BUILD is a tree configured with CXX=clang++ -DQUORSPELL_FUZZ=ON (default build-fuzz).
# Reports leave out the allocation stacks, which cost a good part of the speed; run an artifact again
# through its target for the whole report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz work=$root/fuzz-work seconds=14400 jobs=4 procs=1 timeout=${TIMEOUT:-1}
while getopts "b:w:t:j:p:" opt; do
  case $opt in
    b) build=$(realpath "$OPTARG") ;;
    w) work=$(realpath -m "$OPTARG") ;;
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    p) procs=$OPTARG ;;
    *) sed -n '2,15p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if ((${#targets[@]} == 0)); then
  for exe in "$build"/fuzz/*_fuzzer; do targets+=("$(basename "$exe")"); done
fi

run_one() {
  local t=${1%%:*} n=$procs k pids=()
  [[ $1 == *:* ]] && n=${1##*:}
  mkdir -p "$work/corpus/$t" "$work/artifacts/$t" "$work/logs"
  for ((k = 1; k <= n; k++)); do
    ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0} "$build/fuzz/$t" -max_total_time="$seconds" \
      -timeout="$timeout" -print_final_stats=1 -artifact_prefix="$work/artifacts/$t/" \
      "$work/corpus/$t" "$build/fuzz/corpus/$t" >"$work/logs/$t.$k.log" 2>&1 &
    pids+=($!)
  done
  for k in "${!pids[@]}"; do
    wait "${pids[$k]}" || echo "$t: stopped with a finding, see $work/logs/$t.$((k + 1)).log" >&2
  done
  cat "$work/logs/$t".*.log | awk -v t="$t" -v n="$n" '
    /^stat::number_of_executed_units/ { runs += $2 }
    /^stat::average_exec_per_sec/ { rate += $2 }
    END { printf "%s %d processes: %d executions, %d per second\n", t, n, runs, rate }' \
    >>"$work/logs/summary.txt"
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n
    running=$((running - 1))
  fi
done
wait
