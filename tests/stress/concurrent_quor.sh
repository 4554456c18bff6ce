#!/usr/bin/env bash
# Real quor processes side by side on one user's files; fails when anything is lost.
#
#   registry: N processes answer "qspell wierd" at once on a fresh configuration; then
#             HKCU.reg holds every key that one process alone writes, and "happy" is
#             still CORRECT.
#   options:  two processes open the options window and press OK at the same moment
#             (one of them toggles a box first); then the options file is there, whole,
#             with no .tmp left, nobody reported an error, and the next start reads it.
#
# Usage: concurrent_quor.sh [--build DIR] [--rounds N] [--processes N] [registry|options]...
# (no scenario: both). Everything lives in a temporary folder: HOME, XDG folders and
# QUOR_REGISTRY_DIR point there. Needs `script` (util-linux) for the options window, which
# wants a terminal.
set -euo pipefail

build="$(cd "$(dirname "$0")/../.." && pwd)/build"
rounds=20
processes=10
scenarios=()
while (($#)); do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --processes) processes=$2; shift 2 ;;
    registry | options) scenarios+=("$1"); shift ;;
    *) echo "usage: $0 [--build DIR] [--rounds N] [--processes N] [registry|options]..." >&2; exit 2 ;;
  esac
done
((${#scenarios[@]})) || scenarios=(registry options)
quor="$build/quor"
[[ -x $quor ]] || { echo "no quor at $quor" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/concurrent_quor.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# A fresh user: its own home, configuration, data and registry folders.
use_home() {
  export HOME=$1 XDG_CONFIG_HOME=$1/config XDG_DATA_HOME=$1/data QUOR_REGISTRY_DIR=$1/registry
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
}

# The names in a root key file: "[section]" and "[section] key" lines, sorted.
hive_names() {
  awk '/^\[/ { s = $0; print s; next } /=/ { sub(/=.*/, ""); print s " " $0 }' "$1" | tr -d '\r' | sort
}

failures=0
fail() {
  echo "round $round: $*" >&2
  failures=$((failures + 1))
}

registry_round() {
  local home=$scratch/registry.$round pids=() i
  use_home "$home"
  for ((i = 0; i < processes; i++)); do
    "$quor" qspell wierd >"$home/out.$i" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do wait "${pids[$i]}" || fail "quor $i exited $?"; done
  if grep -l '\[message\]' "$home"/out.* >/dev/null 2>&1; then fail "a message: $(cat "$home"/out.* | grep '\[message\]' | head -1)"; fi
  local lost
  lost=$(comm -23 "$scratch/reference.names" <(hive_names "$QUOR_REGISTRY_DIR/HKCU.reg")) || true
  [[ -z $lost ]] || fail "HKCU.reg lost: $(echo $lost)"
  "$quor" qspell happy >"$home/happy" 2>&1 || fail "the next query exited $?"
  grep -q "CORRECT: happy" "$home/happy" || fail "happy is no longer correct: $(head -2 "$home/happy" | tail -1)"
  rm -rf "$home"
}

# Waits until a file holds a text, for at most 10 s.
wait_for() {
  local i
  for ((i = 0; i < 1000; i++)); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.01
  done
  return 1
}

options_round() {
  local home=$scratch/options go=$scratch/options/go.$round pids=() i
  use_home "$home"
  local file=$XDG_DATA_HOME/quor/QuorSpell_advoptions.cfg
  for i in 0 1; do
    rm -f "$home/window.$i"
    {
      echo ":options"
      while [[ ! -s $go ]]; do sleep 0.005; done
      local keys
      read -r -a keys <"$go"
      ((i == 0)) && echo "${keys[1]}"  # one of them changes a box before pressing OK
      echo "${keys[0]}"
      echo ":quit"
    } | script -qec "$quor" /dev/null >"$home/window.$i" 2>&1 &
    pids+=($!)
  done
  for i in 0 1; do wait_for "$home/window.$i" "When copying word to clipboard" || fail "window $i never opened"; done
  # The keys that press OK and toggle the paste box, as the window lists them.
  local ok box
  ok=$(sed -nE 's/^ *([0-9a-z]+)\) *<?Ok>?.*/\1/p' "$home/window.0" | head -1)
  box=$(sed -nE 's/^ *([0-9]+)[) ] *\[.\] When copying.*/\1/p' "$home/window.0" | head -1)
  [[ -n $ok && -n $box ]] || fail "no OK button or paste box in the window: $(tr -d '\r' <"$home/window.0")"
  echo "${ok:-x} ${box:-x}" >"$go.new" && mv "$go.new" "$go"
  for i in "${!pids[@]}"; do wait "${pids[$i]}" || fail "quor $i exited $?"; done
  rm -f "$go"
  for i in 0 1; do
    if grep -E '\[message\]|Error' "$home/window.$i" >/dev/null; then
      fail "window $i: $(grep -E '\[message\]|Error' "$home/window.$i" | head -1 | tr -d '\r')"
    fi
  done
  [[ -f $file ]] || fail "the options file is gone ($(cd "$(dirname "$file")" && echo *))"
  [[ ! -e $file.tmp ]] || fail "a .tmp is left"
  if [[ -f $file ]]; then
    local key
    for key in "File Identification=QuorSpell" FirstUse= CheckBoxTriggerSpellingResearch= \
      CheckBoxTriggerThesaurusResearch= CheckBoxTriggerPasteIntoActiveWindow=; do
      grep -q "^$key" "$file" || fail "the options file lacks $key"
    done
  fi
  "$quor" qspell happy >"$home/next" 2>&1 || fail "the next start exited $?"
  if grep -q '\[message\]' "$home/next"; then fail "the next start: $(grep '\[message\]' "$home/next" | head -1)"; fi
}

for scenario in "${scenarios[@]}"; do
  round=reference
  if [[ $scenario == registry ]]; then
    # What one process alone leaves in the registry.
    use_home "$scratch/reference"
    "$quor" qspell wierd >/dev/null 2>&1
    hive_names "$QUOR_REGISTRY_DIR/HKCU.reg" >"$scratch/reference.names"
  else
    command -v script >/dev/null || { echo "options: needs script (util-linux)" >&2; exit 2; }
  fi
  before=$failures
  failed_rounds=0
  start=$(date +%s.%N)
  for ((round = 1; round <= rounds; round++)); do
    checks=$failures
    "${scenario}_round"
    ((failures == checks)) || failed_rounds=$((failed_rounds + 1))
  done
  end=$(date +%s.%N)
  printf '%s: %d rounds, %d with a loss or an error (%d failed checks), %.2f s per round\n' \
    "$scenario" "$rounds" "$failed_rounds" $((failures - before)) \
    "$(awk -v s="$start" -v e="$end" -v r="$rounds" 'BEGIN { print (e - s) / r }')"
done
((failures == 0))
