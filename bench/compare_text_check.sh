#!/usr/bin/env bash
# The whole-text check on a large English text, side by side with aspell and hunspell, in one
# run: qcheck --count, qcheck --list, the silent CheckString (bench/silent_check_driver.cpp),
# `aspell list` and `hunspell -l`, in words a second and peak memory, then qcheck on a file
# of 48,000 short lines.
#
# Usage: bench/compare_text_check.sh [BUILD_DIR]
#   BUILD_DIR defaults to build-compare beside this repository's sources; the script builds
#   Release there (incrementally) and works in BUILD_DIR/compare-text/. The text is made at
#   run time from Debian's licence texts (/usr/share/common-licenses/*) and the packages'
#   copyright files (/usr/share/doc/*/copyright), in name order, repeated up to SIZE bytes
#   (default 20,000,000) and cut at a line's end; files that are no UTF-8 or hold characters
#   outside Windows-1252 (which the speller's code page lacks) are left out. Each program
#   runs RUNS times (default 3; hunspell HUNSPELL_RUNS times, default 1) and its best time
#   counts. Words a second are the text's words as qcheck --count counts them over each
#   program's time, start-up and reading included; peak memory is the largest resident set.
#   The misspelt words each lister printed stay in compare-text/*.list, so that two runs
#   (before and after a change) can be compared with cmp; TEXT=FILE checks that file
#   instead of a new one (the packages installed change the copyright files).
#   Needs: apt-get install aspell aspell-en hunspell hunspell-en-us time libbenchmark-dev
#   HOME and the XDG and registry folders point into a temporary folder, so no user
#   settings or dictionaries are read or written.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-compare}
size=${SIZE:-20000000}
runs=${RUNS:-3}
hunspell_runs=${HUNSPELL_RUNS:-1}
mkdir -p "$build"
build=$(cd "$build" && pwd)
out=$build/compare-text
mkdir -p "$out"

. "$(dirname "$0")/bench_common.sh"
require_packages compare_text_check aspell aspell-en hunspell hunspell-en-us time libbenchmark-dev

scratch_home

# --- build ---------------------------------------------------------------------------
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORSPELL_TESTS=OFF -DQUORSPELL_BENCH=ON \
  >"$out/cmake.log" || { cat "$out/cmake.log"; exit 1; }
cmake --build "$build" -j4 --target qcheck silent_check_driver dictionaries >>"$out/cmake.log" 2>&1 ||
  { tail -40 "$out/cmake.log"; exit 1; }

# qcheck beside its own dict folder and the driver with a folder of its own, each holding
# only the main dictionary: no user dictionary a test or a person left in the build counts.
mkdir -p "$scratch/bin/dict" "$scratch/dict"
cp "$build/qcheck" "$scratch/bin/"
cp "$build/dict/American.adm" "$scratch/bin/dict/"
cp "$build/dict/American.adm" "$scratch/dict/"
qcheck=$scratch/bin/qcheck

# --- the texts -----------------------------------------------------------------------
text=$out/text.txt
lines=$out/lines48k.txt
if [[ -n ${TEXT:-} ]]; then
  cp "$TEXT" "$text.new" && mv "$text.new" "$text"
else
# shellcheck disable=SC2046  # the file lists are meant to split
perl -e '
  use strict; use warnings;
  use Encode qw(decode encode FB_CROAK);
  my ($size, @files) = @ARGV;
  my @parts;
  for my $f (@files) {
    open my $in, "<:raw", $f or next;
    local $/;
    my $bytes = <$in>;
    next unless defined $bytes && length $bytes;
    my $copy = $bytes;   # decode with a check consumes what it is given
    my $t = eval { decode("UTF-8", $copy, FB_CROAK) };
    next unless defined $t && eval { my $u = $t; encode("cp1252", $u, FB_CROAK); 1 };
    $bytes .= "\n" unless $bytes =~ /\n\z/;
    push @parts, $bytes;
  }
  die "no usable text\n" unless @parts;
  my $out = "";
  OUTER: for (;;) { for my $p (@parts) { $out .= $p; last OUTER if length($out) >= $size; } }
  substr($out, $size) = "" if length($out) > $size;
  $out =~ s/[^\n]*\z//;
  print $out;
' "$size" $(ls /usr/share/common-licenses/* | sort) $(ls /usr/share/doc/*/copyright 2>/dev/null | sort) >"$text"
fi
# 48,000 lines of the same words, at most 36 characters each.
perl -e '
  local $/; my @w = grep { length } split /\s+/, <STDIN>;
  my ($i, $n, $line) = (0, 0, "");
  while ($n < 48000) {
    my $x = $w[$i++ % @w];
    if (length($line) + length($x) + 1 > 36) { print "$line\n"; ++$n; $line = $x }
    else { $line = $line eq "" ? $x : "$line $x" }
  }' <"$text" >"$lines"

# --- the run ---------------------------------------------------------------------------
# time_best NAME RUNS INPUT OUTPUT COMMAND...: the best wall time in seconds and the largest
# resident set in KB of RUNS runs, into the variables best and peak.
time_best() {
  local name=$1 n=$2 input=$3 output=$4
  shift 4
  best="" peak=0
  for ((i = 0; i < n; ++i)); do
    local start end took rss
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$scratch/rss" "$@" <"$input" >"$output" 2>"$scratch/stderr" ||
      { echo "compare_text_check: $name failed" >&2; cat "$scratch/stderr" >&2; exit 1; }
    end=$(date +%s%N)
    took=$(( (end - start) / 1000000 ))
    rss=$(tail -1 "$scratch/rss")
    if [[ -z $best ]] || ((took < best)); then best=$took; fi
    if ((rss > peak)); then peak=$rss; fi
  done
}

bytes=$(stat -c %s "$text")
words=$("$qcheck" --count "$text")
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min)"
echo "text: $bytes bytes, $(wc -l <"$text") lines, $words words (qcheck --count), in $text"
echo
echo "| program | best s | words/s | / aspell list | peak MB | peak / text | misspelt |"
echo "|---|---:|---:|---:|---:|---:|---:|"
declare -A rate
row() {
  local name=$1 n=$2 list=$3
  shift 3
  local output=$2
  time_best "$name" "$n" "$@"
  rate[$name]=$(( words * 1000 / (best > 0 ? best : 1) ))
  local listed="-"
  [[ $list == yes ]] && listed=$(wc -l <"$output")
  printf '%s\t%s\t%s\t%s\n' "$name" "$best" "$peak" "$listed" >>"$scratch/rows"
}
: >"$scratch/rows"
row "aspell list" "$runs" yes "$text" "$out/aspell.list" aspell list --encoding=utf-8 -d en_US
row "hunspell -l" "$hunspell_runs" yes "$text" "$out/hunspell.list" hunspell -l -i utf-8 -d en_US
row "qcheck --count" "$runs" no /dev/null "$out/count.txt" "$qcheck" --count "$text"
row "qcheck --list" "$runs" yes /dev/null "$out/qcheck.list" "$qcheck" --list "$text"
row "silent CheckString" "$runs" yes /dev/null "$out/silent.list" \
  "$build/silent_check_driver" "$scratch/dict" "$text"
aspell_rate=${rate["aspell list"]}
while IFS=$'\t' read -r name ms rss listed; do
  printf '| %s | %d.%03d | %d | %s | %d.%d | %s | %s |\n' "$name" $((ms / 1000)) $((ms % 1000)) \
    "${rate[$name]}" "$(awk -v a="${rate[$name]}" -v b="$aspell_rate" 'BEGIN { printf "%.2f", a / b }')" \
    $((rss / 1024)) $((rss * 10 / 1024 % 10)) \
    "$(awk -v a="$rss" -v b="$bytes" 'BEGIN { printf "%.2f", a * 1024 / b }')" "$listed"
done <"$scratch/rows"
echo
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The file of short lines: each run alone, in seconds.
time_best "qcheck --count (48,000 lines)" "$runs" /dev/null /dev/null "$qcheck" --count "$lines"
count_ms=$best
time_best "qcheck --list (48,000 lines)" "$runs" /dev/null /dev/null "$qcheck" --list "$lines"
printf '%s bytes in 48,000 lines: qcheck --count %d.%03d s, qcheck --list %d.%03d s\n' \
  "$(stat -c %s "$lines")" $((count_ms / 1000)) $((count_ms % 1000)) $((best / 1000)) $((best % 1000))
