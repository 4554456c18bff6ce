#!/usr/bin/env bash
# Checks the committed American word list (and as many non-words) with our American.adm,
# hunspell and aspell in one run, and prints words per second for each and the ratio.
# Needs: apt-get install libhunspell-dev hunspell-en-us libaspell-dev aspell-en
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build-compare}"

. "$(dirname "$0")/bench_common.sh"
require_packages compare_lookups libhunspell-dev hunspell-en-us libaspell-dev aspell-en

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORSPELL_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target qs_engine qs_platform dictionaries >/dev/null
g++ -std=c++20 -O2 -I"$src" "$src/bench/compare_lookups.cpp" \
  "$build/libqs_engine.a" "$build/libqs_platform.a" -lhunspell -laspell -ldl -o "$build/compare_lookups"
"$build/compare_lookups" "$src/data/american/american-english" "$build/dict/American.adm"
