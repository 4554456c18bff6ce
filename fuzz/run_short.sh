#!/usr/bin/env bash
# The fuzz step of CI: builds the targets with clang and runs each for SECONDS (default 8)
# on its seed corpus and regression inputs, four at a time; fails on any finding.
#
#   fuzz/run_short.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-8}
build=$root/build-fuzz
CXX=clang++ cmake -S "$root" -B "$build" -DQUORSPELL_FUZZ=ON -DQUORSPELL_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
pids=()
names=()
for exe in "$build"/fuzz/*_fuzzer; do
  t=$(basename "$exe")
  mkdir -p "$work/$t"
  "$exe" -max_total_time="$seconds" -timeout=2 -print_final_stats=1 -artifact_prefix="$work/$t-" \
    "$work/$t" "$build/fuzz/corpus/$t" >"$work/$t.log" 2>&1 &
  pids+=($!)
  names+=("$t")
  if ((${#pids[@]} % 4 == 0)); then
    for i in "${!pids[@]}"; do
      [ -n "${pids[$i]}" ] || continue
      if ! wait "${pids[$i]}"; then failed=1; tail -n 40 "$work/${names[$i]}.log"; fi
      pids[$i]=""
    done
  fi
done
for i in "${!pids[@]}"; do
  [ -n "${pids[$i]}" ] || continue
  if ! wait "${pids[$i]}"; then failed=1; tail -n 40 "$work/${names[$i]}.log"; fi
done
for t in "${names[@]}"; do
  printf '%-28s %s executions\n' "$t" "$(grep -o 'number_of_executed_units: [0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || echo '?')"
done
exit $failed
