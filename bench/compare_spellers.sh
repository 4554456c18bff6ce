#!/usr/bin/env bash
# Our spelling engine side by side with aspell and hunspell, on the same words in one run.
#
# Usage: bench/compare_spellers.sh [BUILD_DIR]
#   BUILD_DIR defaults to build-compare beside this repository's sources. The script builds
#   Release there (incrementally), makes the test set in BUILD_DIR/compare/, builds
#   bench/compare_spellers.cpp against our libraries and aspell's and hunspell's, and runs
#   it. It prints, for suggestions through our engine (GetSuggestions) and through the
#   loaded plug-in's exports (a launcher search with its items fetched), next to aspell's
#   and hunspell's libraries: the mean and worst milliseconds per misspelt word (each word
#   timed alone, in one process, after a warm-up word) and the peer's time over ours, with
#   each one's 99th percentile and the word it took longest on; the
#   shares of intended words ranked first and within five; and word checks per second
#   (AcceptsWord, aspell_speller_check, Hunspell_spell) over the committed word list and as
#   many non-words (each word with a "q" added), with our rate over theirs.
#   The test set is our own: 1,000 words of data/american/american-english (fixed seed,
#   lower-case a-z only, 4 to 12 letters) and one misspelling of each by a random single
#   edit (insert, delete, replace, swap of neighbours; fixed seed); an edit that gives a
#   word of the list (ignoring case) is drawn again.
#   Needs: apt-get install libaspell-dev aspell-en libhunspell-dev hunspell-en-us
#   HOME and the XDG and registry folders point into a temporary folder, so no user
#   settings or dictionaries are read or written.
#   Environment: SEED (default 2026) picks another sample; SAMPLE (default 1000) its size.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-compare}
seed=${SEED:-2026}
sample=${SAMPLE:-1000}
mkdir -p "$build"
build=$(cd "$build" && pwd)
out=$build/compare
mkdir -p "$out"

. "$(dirname "$0")/bench_common.sh"
require_packages compare_spellers libhunspell-dev hunspell-en-us libaspell-dev aspell-en

scratch_home

# --- build ---------------------------------------------------------------------------
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORSPELL_TESTS=OFF >"$out/cmake.log" ||
  { cat "$out/cmake.log"; exit 1; }
cmake --build "$build" -j4 --target qs_host qs_engine qs_platform QuorSpell dictionaries \
  >>"$out/cmake.log" 2>&1 || { tail -40 "$out/cmake.log"; exit 1; }
g++ -std=c++20 -O2 -I"$root" "$root/bench/compare_spellers.cpp" "$build/libqs_host.a" \
  "$build/libqs_engine.a" "$build/libqs_platform.a" -lhunspell -laspell -ldl \
  -o "$build/compare_spellers"

# --- test set ------------------------------------------------------------------------
# key.tsv: kind ("ok" or "bad"), the word fed, the intended word. words.txt: the words fed.
perl -e '
  use strict; use warnings;
  my ($list, $seed, $n, $key, $words) = @ARGV;
  open my $in, "<:encoding(UTF-8)", $list or die "$list: $!\n";
  my (%known, @pool);
  while (my $w = <$in>) {
    chomp $w;
    $known{lc $w} = 1;
    push @pool, $w if $w =~ /^[a-z]{4,12}$/;
  }
  srand($seed);
  for (my $i = $#pool; $i > 0; --$i) {   # Fisher-Yates with perl'"'"'s own seeded generator
    my $j = int(rand($i + 1));
    @pool[$i, $j] = @pool[$j, $i];
  }
  die "only ", scalar(@pool), " words\n" if @pool < $n;
  my @picked = @pool[0 .. $n - 1];
  my @letters = ("a" .. "z");
  sub edit {
    my ($w) = @_;
    my $len = length $w;
    my $kind = int(rand(4));
    if ($kind == 0) {                      # insert
      my $p = int(rand($len + 1));
      return substr($w, 0, $p) . $letters[int(rand(26))] . substr($w, $p);
    }
    if ($kind == 1) {                      # delete
      my $p = int(rand($len));
      return substr($w, 0, $p) . substr($w, $p + 1);
    }
    if ($kind == 2) {                      # replace by another letter
      my $p = int(rand($len));
      my $c = $letters[int(rand(25))];
      $c = "z" if $c eq substr($w, $p, 1);
      return substr($w, 0, $p) . $c . substr($w, $p + 1);
    }
    my $p = int(rand($len - 1));           # swap two neighbours
    return substr($w, 0, $p) . substr($w, $p + 1, 1) . substr($w, $p, 1) . substr($w, $p + 2);
  }
  my @bad;
  for my $w (@picked) {
    my $m;
    for (1 .. 1000) {
      $m = edit($w);
      last if $m ne $w && !$known{lc $m};
      undef $m;
    }
    die "no misspelling of $w\n" unless defined $m;
    push @bad, $m;
  }
  open my $k, ">", $key or die "$key: $!\n";
  open my $o, ">", $words or die "$words: $!\n";
  for my $w (@picked) { print $k "ok\t$w\t$w\n"; print $o "$w\n"; }
  for my $i (0 .. $#picked) { print $k "bad\t$bad[$i]\t$picked[$i]\n"; print $o "$bad[$i]\n"; }
' "$root/data/american/american-english" "$seed" "$sample" "$out/key.tsv" "$out/words.txt"

# --- the run ---------------------------------------------------------------------------
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, seed $seed, test set in $out"
"$build/compare_spellers" "$out/key.tsv" "$root/data/american/american-english" "$build/dict" \
  "$build/libQuorSpell.so"
