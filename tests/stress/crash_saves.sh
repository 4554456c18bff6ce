#!/usr/bin/env bash
# Saves killed at their critical step, then checked: nothing is lost, and the temporary
# files a killed save leaves are gone after the next save.
#
# One qcheck run adds a word to the user dictionary (root.adu beside the plug-in) and
# corrects a word of a text file, so it saves three files in turn, each through a temporary
# file renamed over it: root.adu, FILE.bak and FILE. Each round kills one run under strace
# at one of these saves (step 1 to 3), in one of three ways:
#   write:  at the flush of the temporary file (written whole, not renamed);
#   rename: at the rename itself;
#   delay:  the rename is held back 100 ms and the process is killed from outside at a
#           random moment around it (before or after the rename).
# After the kill, each of the three files is whole and either as it was or as a run without
# a kill leaves it. Then a clean run saves all three again: no temporary file of theirs may
# be left, and root.adu holds every word ever added.
#
# Then the first run of a new user ("quor qspell happy" on no configuration), which saves
# HKCU.reg some thirty times and creates the user dictionaries, is killed at its n-th
# rename (n cycling over all of them); the next run must leave no temporary file beside
# any of them, answer without a message, and leave every key a whole first run writes.
#
# Usage: crash_saves.sh [--build DIR] [--rounds N]
# Needs strace. Everything lives in a temporary folder: HOME, the XDG folders and
# QUOR_REGISTRY_DIR point there, and the plug-in runs from a copy of its own.
set -euo pipefail

build="$(cd "$(dirname "$0")/../.." && pwd)/build"
rounds=100
while (($#)); do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--rounds N]" >&2; exit 2 ;;
  esac
done
# 77: skipped (ctest's SKIP_RETURN_CODE), where strace cannot trace here.
command -v strace >/dev/null || { echo "needs strace" >&2; exit 77; }
strace -qq -o /dev/null true 2>/dev/null || { echo "strace cannot trace here" >&2; exit 77; }
for f in quor qcheck; do [[ -x $build/$f ]] || { echo "no $f in $build" >&2; exit 2; }; done
plugin=
for f in libQuorSpell.so QuorSpell.so; do [[ -f $build/$f ]] && plugin=$f && break; done
[[ -n $plugin ]] || { echo "no plug-in library in $build" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/crash_saves.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
inst=$scratch/inst
mkdir -p "$inst" "$scratch/home"
cp "$build/quor" "$build/qcheck" "$build/$plugin" "$inst/"
cp -r "$build/dict" "$inst/"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_DATA_HOME=$scratch/home/data \
  QUOR_REGISTRY_DIR=$scratch/home/registry
# The sanitizers' leak check cannot run under ptrace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
text=$scratch/text.txt
dict=$inst/root.adu

# A word of letters only, different for each n.
word_for() {
  local n=$1 w=""
  for ((k = 0; k < 4; k++)); do
    w+=$(printf "\\$(printf '%03o' $((97 + n % 26)))")
    n=$((n / 26))
  done
  echo "zq$w"
}

# Stops of the spelling dialog: add the first word, change the second ("teh") to "the".
printf '6\n7\n' >"$scratch/commands"
check() { "$inst/qcheck" "$text" <"$scratch/commands" >"$scratch/qcheck.out" 2>&1; }
accepted() { "$inst/quor" qspell "$1" 2>&1 | grep -q "CORRECT: $1"; }
temporaries() {
  find "$inst" "$scratch" -maxdepth 1 \( -name 'root.adu.~*.tmp' -o -name 'text.txt.~*.tmp' -o -name 'text.txt.bak.~*.tmp' \) |
    wc -l
}
sum() { if [[ -e $1 ]]; then md5sum <"$1" | cut -d' ' -f1; else echo none; fi; }

# The state every round starts from, and what a run without a kill makes of it.
printf 'zqseed teh start.\n' >"$text"
check
accepted zqseed || { echo "the seed word was not added: $(cat "$scratch/qcheck.out")" >&2; exit 1; }
rm -f "$text.bak"
cp "$dict" "$scratch/old.adu"
old_text='Plain recieve teh text.'
printf '%s\n' "$old_text" >"$text"
old_adu=$(sum "$dict") old_txt=$(sum "$text")
strace -f -qq -o "$scratch/reference.trace" -e trace=fsync,rename "$inst/qcheck" "$text" <"$scratch/commands" \
  >"$scratch/qcheck.out" 2>&1
# Which flush comes last before each save's rename (folders may be flushed too).
read -r -a flush_before < <(awk '/fsync\(/ { f++ } /rename\(/ { printf "%d ", f } END { print "" }' "$scratch/reference.trace")
((${#flush_before[@]} == 3)) || { echo "the reference run renamed ${#flush_before[@]} files, not 3" >&2; exit 1; }
new_adu=$(sum "$dict") new_txt=$(sum "$text") new_bak=$(sum "$text.bak")
[[ $new_adu != "$old_adu" && $new_txt != "$old_txt" && $new_bak == "$old_txt" ]] ||
  { echo "the reference run did not save all three files" >&2; exit 1; }

failures=0
fail() {
  echo "round $round ($mode, step $step): $*" >&2
  failures=$((failures + 1))
}
declare -A runs killed new left cleaned lost

for ((round = 1; round <= rounds; round++)); do
  step=$(((round - 1) % 3 + 1))
  modes=(write rename delay)
  mode=${modes[$((((round - 1) / 3) % 3))]}
  key="$mode $step"
  cp "$scratch/old.adu" "$dict"
  printf '%s\n' "$old_text" >"$text"
  rm -f "$text.bak"
  case $mode in
    write) inject="-e inject=fsync:signal=KILL:when=${flush_before[$((step - 1))]}" ;;
    rename) inject="-e inject=rename:signal=KILL:when=$step" ;;
    delay) inject="-e inject=rename:delay_enter=100000:when=$step" ;;
  esac
  # shellcheck disable=SC2086
  strace -f -qq -o /dev/null -e trace=fsync,rename $inject "$inst/qcheck" "$text" \
    <"$scratch/commands" >"$scratch/qcheck.out" 2>&1 &
  tracer=$!
  if [[ $mode == delay ]]; then
    # The temporary file of that save appears just before its delayed rename.
    patterns=("$inst/root.adu.~*.tmp" "$text.bak.~*.tmp" "$text.~*.tmp")
    for ((i = 0; i < 1000; i++)); do
      compgen -G "${patterns[$((step - 1))]}" >/dev/null && break
      sleep 0.002
    done
    sleep "0.0$((RANDOM % 13))"
    child=$(pgrep -P "$tracer" -x qcheck || true)
    [[ -n $child ]] && kill -KILL "$child" 2>/dev/null || true
  fi
  status=0
  { wait "$tracer"; } 2>/dev/null || status=$?
  runs[$key]=$((${runs[$key]:-0} + 1))
  ((status == 137 || status == 9)) && killed[$key]=$((${killed[$key]:-0} + 1))
  # Each file as it was or as the whole run leaves it; the backup only ever the old text.
  adu=$(sum "$dict") txt=$(sum "$text") bak=$(sum "$text.bak")
  [[ $adu == "$new_adu" ]] && new[$key]=$((${new[$key]:-0} + 1))
  loss=0
  [[ $adu == "$old_adu" || $adu == "$new_adu" ]] || { fail "root.adu is neither old nor new"; loss=1; }
  [[ $txt == "$old_txt" || $txt == "$new_txt" ]] || { fail "the text is neither old nor new"; loss=1; }
  [[ $bak == none || $bak == "$old_txt" ]] || { fail "the backup is not the old text"; loss=1; }
  accepted zqseed || { fail "the word the dictionary held is lost"; loss=1; }
  n=$(temporaries)
  ((n > 0)) && left[$key]=$((${left[$key]:-0} + 1))
  # The next save of each file removes what the killed one left.
  word=$(word_for "$round")
  printf '%s teh end.\n' "$word" >"$text"
  check || fail "the next run failed: $(tail -2 "$scratch/qcheck.out")"
  accepted "$word" || { fail "the next run's word was not added"; loss=1; }
  accepted zqseed || { fail "the next run lost the word the dictionary held"; loss=1; }
  grep -qx "$word the end." "$text" || { fail "the next run did not correct the text"; loss=1; }
  n=$(temporaries)
  ((n == 0)) && cleaned[$key]=$((${cleaned[$key]:-0} + 1)) || fail "$n temporary files are left after the next save"
  ((loss)) && lost[$key]=$((${lost[$key]:-0} + 1))
done

printf '%-8s %4s %5s %6s %14s %17s %18s %4s\n' mode step runs killed "root.adu new" "temporaries left" \
  "cleaned next save" lost
for mode in write rename delay; do
  for step in 1 2 3; do
    key="$mode $step"
    [[ -n ${runs[$key]:-} ]] || continue
    printf '%-8s %4s %5d %6d %14d %17d %18d %4d\n' "$mode" "$step" "${runs[$key]}" "${killed[$key]:-0}" \
      "${new[$key]:-0}" "${left[$key]:-0}" "${cleaned[$key]:-0}" "${lost[$key]:-0}"
  done
done
echo "step 1: root.adu, 2: the text's .bak, 3: the text; $failures failed checks"

# ---- the first run of a new user ----
# The names in a root key file: "[section]" and "[section] key" lines, sorted.
hive_names() {
  awk '/^\[/ { s = $0; print s; next } /=/ { sub(/=.*/, ""); print s " " $0 }' "$1" | tr -d '\r' | sort
}
fresh_user() {
  rm -rf "$QUOR_REGISTRY_DIR" "$inst"/*.adu "$inst"/*.lock "$inst"/dict/*.adl "$inst"/dict/*.lock
}
first_temporaries() {
  find "$QUOR_REGISTRY_DIR" "$inst" "$inst/dict" -maxdepth 1 -name '*.~*.tmp' 2>/dev/null | wc -l
}
fresh_user
"$inst/quor" qspell happy >/dev/null 2>&1
hive_names "$QUOR_REGISTRY_DIR/HKCU.reg" >"$scratch/reference.names"
renames=$(fresh_user; strace -f -qq -o "$scratch/renames" -e trace=rename "$inst/quor" qspell happy >/dev/null 2>&1
  grep -c 'rename(' "$scratch/renames")
first_failures=$failures first_killed=0 first_left=0 first_cleaned=0 first_lost=0
mode=first-run
for ((round = 1; round <= rounds; round++)); do
  step=$(((round - 1) % renames + 1))
  fresh_user
  status=0
  { strace -f -qq -o /dev/null -e trace=rename -e inject=rename:signal=KILL:when=$step "$inst/quor" qspell happy \
      >"$scratch/quor.out" 2>&1; } 2>/dev/null || status=$?
  ((status == 137 || status == 9)) && first_killed=$((first_killed + 1))
  (($(first_temporaries) > 0)) && first_left=$((first_left + 1))
  loss=0
  "$inst/quor" qspell happy >"$scratch/quor.out" 2>&1 || fail "the next run exited $?"
  grep -q "CORRECT: happy" "$scratch/quor.out" || { fail "happy is not correct: $(head -3 "$scratch/quor.out")"; loss=1; }
  if grep -q '\[message\]' "$scratch/quor.out"; then fail "$(grep '\[message\]' "$scratch/quor.out" | head -1)"; loss=1; fi
  missing=$(comm -23 "$scratch/reference.names" <(hive_names "$QUOR_REGISTRY_DIR/HKCU.reg")) || true
  [[ -z $missing ]] || { fail "HKCU.reg lacks $(echo $missing | head -c 200)"; loss=1; }
  n=$(first_temporaries)
  ((n == 0)) && first_cleaned=$((first_cleaned + 1)) || fail "$n temporary files are left after the next run"
  first_lost=$((first_lost + loss))
done
printf '%-9s %5s %6s %17s %18s %4s\n' scenario runs killed "temporaries left" "cleaned next run" lost
printf '%-9s %5d %6d %17d %18d %4d\n' first-run "$rounds" "$first_killed" "$first_left" "$first_cleaned" "$first_lost"
echo "first run: killed at each of its $renames renames in turn; $((failures - first_failures)) failed checks"
((failures == 0))
