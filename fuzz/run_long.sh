#!/usr/bin/env bash
# Runs the fuzz targets for a long time: each target for SECONDS (default 4 hours), JOBS
# of them at once (default 4, one core each), on a corpus that grows in WORK/corpus/<target>
# from the build's seeds. Crashes, hangs over TIMEOUT seconds (default 1) and leaks land in
# WORK/artifacts/<target>/; each target's log and final figures in WORK/logs/<target>.log.
#
#   fuzz/run_long.sh [-b BUILD] [-w WORK] [-t SECONDS] [-j JOBS] [TARGET...]
#
# BUILD is a tree configured with CXX=clang++ -DQUORSPELL_FUZZ=ON (default build-fuzz).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz work=$root/fuzz-work seconds=14400 jobs=4 timeout=${TIMEOUT:-1}
while getopts "b:w:t:j:" opt; do
  case $opt in
    b) build=$(realpath "$OPTARG") ;;
    w) work=$(realpath -m "$OPTARG") ;;
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) sed -n '2,9p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if ((${#targets[@]} == 0)); then
  for exe in "$build"/fuzz/*_fuzzer; do targets+=("$(basename "$exe")"); done
fi

run_one() {
  local t=$1
  mkdir -p "$work/corpus/$t" "$work/artifacts/$t" "$work/logs"
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$t/" "$work/corpus/$t" "$build/fuzz/corpus/$t" \
    >"$work/logs/$t.log" 2>&1 || echo "$t: stopped with a finding, see $work/logs/$t.log" >&2
  grep -E "^stat::(number_of_executed_units|average_exec_per_sec)" "$work/logs/$t.log" |
    sed "s/^/$t /" >>"$work/logs/summary.txt" || true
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
