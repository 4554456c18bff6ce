#!/usr/bin/env bash
# Real quor processes side by side on one user's files; fails when anything is lost.
#
#   registry:  N processes answer "qspell wierd" at once on a fresh configuration; then
#              HKCU.reg holds every key that one process alone writes, and "happy" is
#              still CORRECT.
#   options:   two processes open the options window and press OK at the same moment
#              (each toggles another box first); then the options file is there, whole,
#              with both changes and no .tmp left, nobody reported an error, and the next
#              start reads it.
#   launchers: launcher A answers a query while launcher B ticks "Ignore HTML and XML tags"
#              in the spelling options dialog and presses OK; A quits last (order ab), or
#              B opens the dialog first and presses OK after A quit (order ba); then
#              HKCU.reg still holds B's change.
#   dialogs:   two launchers each tick another option in the spelling options dialog (B
#              also creates a custom dictionary) and press OK at the same moment, A's keys
#              sent first (ab) or B's (ba); then HKCU.reg holds every change.
#   crash:     a launcher presses OK in the options window after ticking a box and is
#              killed at one exact step of the save (each rename, flush and unlink in
#              turn, strace's fault injection); then the next start reads the options
#              saved before (or the new ones), never the defaults, and says nothing.
#
# Usage: concurrent_quor.sh [--build DIR] [--rounds N] [--processes N] [SCENARIO]...
# (no scenario: all). Everything lives in a temporary folder: HOME, XDG folders and
# QUOR_REGISTRY_DIR point there. Needs `script` (util-linux) for the windows, which want
# a terminal, and strace for the crashes.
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
    registry | options | launchers | dialogs | crash) scenarios+=("$1"); shift ;;
    *) echo "usage: $0 [--build DIR] [--rounds N] [--processes N] [registry|options|launchers|dialogs|crash]..." >&2; exit 2 ;;
  esac
done
((${#scenarios[@]})) || scenarios=(registry options launchers dialogs crash)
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
declare -A launcher_pid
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
      echo "${keys[$((i + 1))]}"  # each changes another box before pressing OK
      echo "${keys[0]}"
      echo ":quit"
    } | script -qec "$quor" /dev/null >"$home/window.$i" 2>&1 &
    pids+=($!)
  done
  for i in 0 1; do wait_for "$home/window.$i" "When copying word" || fail "window $i never opened"; done
  # The keys that press OK and toggle the paste box, as the window lists them.
  local ok box thesaurus
  ok=$(sed -nE 's/^ *([0-9a-z]+)\) *<?Ok>?.*/\1/p' "$home/window.0" | head -1)
  box=$(sed -nE 's/^ *([0-9]+)[) ] *\[.\] When copying.*/\1/p' "$home/window.0" | head -1)
  thesaurus=$(sed -nE 's/^ *([0-9]+)[) ] *\[.\] Triggering thesaurus.*/\1/p' "$home/window.0" | head -1)
  [[ -n $ok && -n $box && -n $thesaurus ]] || fail "no OK button or boxes in the window: $(tr -d '\r' <"$home/window.0")"
  # What the file holds before: the paste box and the thesaurus box as the rounds left them.
  local paste_before=0 thesaurus_before=1
  if [[ -f $file ]]; then
    paste_before=$(sed -nE 's/^CheckBoxTriggerPasteIntoActiveWindow=([01]).*/\1/p' "$file")
    thesaurus_before=$(sed -nE 's/^CheckBoxTriggerThesaurusResearch=([01]).*/\1/p' "$file")
  fi
  echo "${ok:-x} ${box:-x} ${thesaurus:-x}" >"$go.new" && mv "$go.new" "$go"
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
    # Both windows' changes are there: each toggled its own box.
    grep -q "^CheckBoxTriggerPasteIntoActiveWindow=$((1 - paste_before))" "$file" || fail "window 0's change is lost"
    grep -q "^CheckBoxTriggerThesaurusResearch=$((1 - thesaurus_before))" "$file" || fail "window 1's change is lost"
  fi
  "$quor" qspell happy >"$home/next" 2>&1 || fail "the next start exited $?"
  if grep -q '\[message\]' "$home/next"; then fail "the next start: $(grep '\[message\]' "$home/next" | head -1)"; fi
}

# ---- interactive launchers, driven line by line ------------------------------------------
# Each launcher reads its lines from files in.1, in.2, ... of its folder, each written when
# the script has seen what the launcher showed before; "EOF" ends its input.
declare -A sent
feed() {
  local dir=$1 k=1 line
  while :; do
    while [[ ! -e $dir/in.$k ]]; do sleep 0.005; done
    line=$(<"$dir/in.$k")
    [[ $line == EOF ]] && break
    echo "$line"
    k=$((k + 1))
  done
}
# start_launcher NAME [WRAPPER...]: quor in a terminal of its own; its output in NAME/out.
start_launcher() {
  local name=$1 dir=$home/$1
  shift
  mkdir -p "$dir"
  : >"$dir/out"
  sent[$name]=1
  feed "$dir" | script -qec "$* $quor" /dev/null >"$dir/out" 2>&1 &
  launcher_pid[$name]=$!
}
send() {
  local dir=$home/$1 k=${sent[$1]}
  echo "$2" >"$dir/in.$k.new" && mv "$dir/in.$k.new" "$dir/in.$k"
  sent[$1]=$((k + 1))
}
# Waits until a launcher's output holds a text N times (default once), for at most 20 s.
seen() {
  local file=$home/$1/out text=$2 n=${3:-1} i
  for ((i = 0; i < 2000; i++)); do
    (($(grep -c -- "$text" "$file" 2>/dev/null) >= n)) && return 0
    sleep 0.01
  done
  fail "$1 never showed '$text' ($n): $(tail -3 "$file" | tr -d '\r')"
  return 1
}
# The key that presses or toggles an entry, from the last window a launcher showed.
key_of() {
  tr -d '\r' <"$home/$1/out" | sed -nE "s/^ *([0-9]+)\) *(\[.\] |<)?$2.*/\1/p" | tail -1
}
press() {
  local key
  key=$(key_of "$1" "$2")
  [[ -n $key ]] || { fail "$1 shows no '$2'"; return 1; }
  send "$1" "$key"
}
finish() {
  send "$1" ":quit"
  send "$1" EOF
  wait "${launcher_pid[$1]}" || fail "launcher $1 exited $?"
  if grep -qE '\[message\]|Error' "$home/$1/out"; then
    fail "launcher $1: $(grep -E '\[message\]|Error' "$home/$1/out" | head -1 | tr -d '\r')"
  fi
}
# Opens the spelling options dialog from the options window and ticks one option.
open_dialog_and_tick() {
  send "$1" ":options"
  seen "$1" "<Configure Spell Checker Options>" && press "$1" "Configure Spell Checker Options" &&
    seen "$1" "Ignore HTML and XML tags" && press "$1" "$2"
}
# Presses the dialog's OK, then the options window's.
confirm_dialog() {
  press "$1" "OK>" && seen "$1" "<Ok>" 2 && press "$1" "Ok>"
}
hive_holds() {
  local value
  for value in "$@"; do
    grep -q "^$value" "$QUOR_REGISTRY_DIR/HKCU.reg" 2>/dev/null || fail "HKCU.reg lost $value"
  done
}

# The rounds take turns at both orders.
order() { ((round % 2)) && echo ab || echo ba; }

launchers_round() {
  home=$scratch/launchers.$round
  use_home "$home"
  "$quor" qspell happy >/dev/null 2>&1  # a configured user
  start_launcher a
  if [[ $(order) == ab ]]; then
    send a "qspell happy" && seen a "CORRECT: happy"
    start_launcher b
    open_dialog_and_tick b "Ignore HTML and XML tags" && confirm_dialog b
    finish b
    finish a
  else
    start_launcher b
    open_dialog_and_tick b "Ignore HTML and XML tags"
    send a "qspell happy" && seen a "CORRECT: happy"
    finish a
    confirm_dialog b
    finish b
  fi
  hive_holds "_soHTML=sz:+"
  rm -rf "$home"
}

dialogs_round() {
  home=$scratch/dialogs.$round
  use_home "$home"
  "$quor" qspell happy >/dev/null 2>&1
  start_launcher a
  start_launcher b
  open_dialog_and_tick a "Ignore words in UPPERCASE"
  open_dialog_and_tick b "Ignore HTML and XML tags"
  # B also creates a custom dictionary, while A's dialog stays open. It is made beside
  # quor, in the build folder, so it has a name of this run's own and goes afterwards.
  local dictionary=Stress$$-$round
  press b "Custom Dictionaries..." && seen b "== Custom Dictionaries ==" &&
    send b "$(key_of b "Dictionary name:") $dictionary" && press b "New>" && seen b "$dictionary.adu (in use)" &&
    press b "Close>" && seen b "Ignore HTML and XML tags" 2
  local first=a second=b
  [[ $(order) == ab ]] || { first=b; second=a; }
  # Both OKs at once: the keys go out back to back.
  press $first "OK>" && press $second "OK>"
  seen a "<Ok>" 2 && press a "Ok>"
  seen b "<Ok>" 2 && press b "Ok>"
  finish a
  finish b
  hive_holds "_soUpcase=sz:+" "_soHTML=sz:+"
  grep -qE "^_Custom_[0-9]+=sz:$dictionary.adu" "$QUOR_REGISTRY_DIR/HKCU.reg" || fail "HKCU.reg lost B's custom dictionary"
  rm -f "$build/$dictionary.adu" "$build/$dictionary.adu.lock"
  rm -rf "$home"
}

# The kill points of an options save: each rename, flush, unlink and link it makes, those
# around the file's own replacement first (the few rounds of ctest take those).
crash_steps=(rename:3 unlink:1 link:1 rename:2 rename:1 fsync:3 fsync:2 fsync:1 unlink:2 link:2)
crash_round() {
  home=$scratch/crash.$round
  use_home "$home"
  "$quor" qspell happy >/dev/null 2>&1
  local file=$XDG_DATA_HOME/quor/QuorSpell_advoptions.cfg
  # The options saved before: spelling research off, which no default gives.
  printf '[Information]\r\nFile Identification=QuorSpell\r\nVersion=1.04.01\r\n\r\n[Settings]\r\nFirstUse=0\r\nCheckBoxTriggerSpellingResearch=0\r\nCheckBoxTriggerThesaurusResearch=1\r\nCheckBoxTriggerPasteIntoActiveWindow=0\r\n\r\n' >"$file"
  local step=${crash_steps[$(((round - 1) % ${#crash_steps[@]}))]}
  start_launcher a strace -f --seccomp-bpf -qq -o /dev/null -e "inject=${step%:*}:signal=KILL:when=${step#*:}"
  send a ":options"
  seen a "When copying word" && press a "When copying word" && press a "Ok>"
  send a ":quit"
  send a EOF
  wait "${launcher_pid[a]}" || true  # killed, or through when the step never came
  [[ -f $file ]] || fail "killed at $step: the options file is gone ($(cd "$(dirname "$file")" && echo *))"
  start_launcher next
  send next ":options"
  seen next "When copying word"
  tr -d '\r' <"$home/next/out" | grep -q '\[ \] Triggering spelling suggestion' ||
    fail "killed at $step: the next start lost the options: $(tr -d '\r' <"$home/next/out" | grep 'Triggering spelling')"
  finish next
  rm -rf "$home"
}

for scenario in "${scenarios[@]}"; do
  round=reference
  if [[ $scenario == registry ]]; then
    # What one process alone leaves in the registry.
    use_home "$scratch/reference"
    "$quor" qspell wierd >/dev/null 2>&1
    hive_names "$QUOR_REGISTRY_DIR/HKCU.reg" >"$scratch/reference.names"
  else
    command -v script >/dev/null || { echo "$scenario: needs script (util-linux)" >&2; exit 2; }
    [[ $scenario != crash ]] || command -v strace >/dev/null || { echo "crash: needs strace" >&2; exit 2; }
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
