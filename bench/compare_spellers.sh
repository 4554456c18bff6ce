#!/usr/bin/env bash
# Our spelling engine side by side with hunspell and aspell, on the same words in one run.
#
# Usage: bench/compare_spellers.sh [BUILD_DIR]
#   BUILD_DIR defaults to build-bench beside this repository's sources. The script builds
#   Release with -DQUORSPELL_BENCH=ON there (incrementally), makes the test set in
#   BUILD_DIR/compare/, runs speller_batch, "hunspell -d en_US -a" and
#   "aspell -a --lang=en_US" over it and prints one table row per speller:
#     words/s     words of the batch divided by the wall time of the whole run
#                 (start-up and dictionary load included; "1-word s" is the wall time
#                 of a run over the one word "the": start-up, load, first look-up
#                 (the least of three runs)
#     mean/worst  milliseconds per word when the words are fed one at a time and each
#                 answer is awaited (pipe round trip included, the same for all three),
#                 after one untimed word that lets each speller load its dictionaries
#     ok acc      share of correct words accepted
#     bad rej     share of misspellings rejected
#     top1/5/10   share of misspellings whose intended word is the first suggestion,
#                 among the first 5, among the first 10 (of all misspellings)
#   The test set is our own: 1,000 words of data/american/american-english (fixed seed,
#   lower-case a-z only, 4 to 12 letters) and one misspelling of each by a random single
#   edit (insert, delete, replace, swap of neighbours; fixed seed); an edit that gives a
#   word of the list (ignoring case) is drawn again.
#   hunspell and aspell are not installed by this script; when missing, it says which
#   apt-get command adds them and measures the others. HOME and the XDG and registry
#   folders point into a temporary folder, so no user settings or dictionaries are read
#   or written.
#   Environment: SEED (default 2026) picks another sample; SAMPLE (default 1000) its size.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
seed=${SEED:-2026}
sample=${SAMPLE:-1000}
mkdir -p "$build"
build=$(cd "$build" && pwd)
out=$build/compare
mkdir -p "$out"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
export QUOR_REGISTRY_DIR=$scratch/registry
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$QUOR_REGISTRY_DIR"

# --- build ---------------------------------------------------------------------------
configure=(-S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORSPELL_BENCH=ON
           -DQUORSPELL_TESTS=OFF)
cmake "${configure[@]}" >"$out/cmake.log" || { cat "$out/cmake.log"; exit 1; }
cmake --build "$build" -j4 --target speller_batch dictionaries >>"$out/cmake.log" 2>&1 ||
  { tail -40 "$out/cmake.log"; exit 1; }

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
sed 's/^/^/' "$out/words.txt" >"$out/words.ispell"   # "^": a line of words, never a command
echo the >"$out/words.one"

# --- the spellers ----------------------------------------------------------------------
# name, protocol ("batch": one line per word; "ispell": the ispell pipe), command line.
names=() protos=() commands=()
printf -v ours '%q %q' "$build/speller_batch" "$build/dict"
names+=(lexium) protos+=(batch) commands+=("$ours")
missing=()
if command -v hunspell >/dev/null && [ -e /usr/share/hunspell/en_US.dic ]; then
  names+=(hunspell) protos+=(ispell) commands+=("hunspell -d en_US -a")
else
  missing+=(hunspell hunspell-en-us)
fi
if command -v aspell >/dev/null && aspell dicts 2>/dev/null | grep -qx en_US; then
  names+=(aspell) protos+=(ispell) commands+=("aspell -a --lang=en_US")
else
  missing+=(aspell aspell-en)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "not measured: ${missing[*]} missing; add them with: sudo apt-get install ${missing[*]}"
fi

now() { date +%s%N; }
for i in "${!names[@]}"; do
  name=${names[$i]} cmd=${commands[$i]}
  input=$out/words.txt
  [ "${protos[$i]}" = ispell ] && input=$out/words.ispell
  best=
  for _ in 1 2 3; do    # the least of three: one run is at the mercy of the machine's load
    t0=$(now); eval "$cmd" <"$out/words.one" >/dev/null; t1=$(now)
    (( ${best:-0} == 0 || t1 - t0 < best )) && best=$(( t1 - t0 ))
  done
  echo "$best" >"$out/$name.start_ns"
  t0=$(now); eval "$cmd" <"$input" >"$out/$name.out"; t1=$(now)
  echo $(( t1 - t0 )) >"$out/$name.batch_ns"
done

# One word at a time, each answer awaited: mean and worst time per word.
for i in "${!names[@]}"; do
  perl -e '
    use strict; use warnings; use IPC::Open2; use Time::HiRes qw(time);
    my ($proto, $cmd, $words, $result) = @ARGV;
    my $pid = open2(my $from, my $to, $cmd);
    binmode $from; binmode $to;
    if ($proto eq "ispell") { my $banner = <$from>; }
    sub ask {
      my ($w) = @_;
      print $to ($proto eq "ispell" ? "^$w\n" : "$w\n");
      $to->flush;
      if ($proto eq "ispell") {
        while (defined(my $l = <$from>)) { last if $l eq "\n"; }
      } else {
        my $l = <$from>;
      }
    }
    ask("the");    # not timed: a lazy speller loads its dictionaries here
    open my $in, "<", $words or die "$words: $!\n";
    my ($sum, $worst, $n) = (0, 0, 0);
    while (my $w = <$in>) {
      chomp $w;
      my $t = time;
      ask($w);
      $t = time - $t;
      $sum += $t; ++$n;
      $worst = $t if $t > $worst;
    }
    close $to; waitpid($pid, 0);
    open my $r, ">", $result or die;
    printf $r "%.4f %.4f\n", 1000 * $sum / ($n || 1), 1000 * $worst;
  ' "${protos[$i]}" "${commands[$i]}" "$out/words.txt" "$out/${names[$i]}.per_word"
done

# --- the table -------------------------------------------------------------------------
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(grep -c . "$out/words.txt") words" \
  "(seed $seed), test set in $out"
for i in "${!names[@]}"; do
  echo "${names[$i]} ${protos[$i]}"
done | perl -e '
  use strict; use warnings;
  my ($out) = @ARGV;
  sub slurp { open my $f, "<", $_[0] or die "$_[0]: $!\n"; local $/; my $s = <$f>; chomp $s; $s }
  open my $k, "<", "$out/key.tsv" or die;
  my @key = map { chomp; [split /\t/] } <$k>;
  printf "%-9s %9s %8s %8s %8s %7s %7s %6s %6s %6s\n",
    "speller", "words/s", "1-word s", "mean ms", "worst ms", "ok acc", "bad rej", "top1", "top5", "top10";
  while (my $line = <STDIN>) {
    my ($name, $proto) = split " ", $line;
    open my $f, "<:raw", "$out/$name.out" or die;
    my @answers;        # [accepted, suggestions...] per word fed
    if ($proto eq "batch") {
      while (my $l = <$f>) {
        chomp $l;
        my ($word, $verdict, @s) = split /\t/, $l, -1;
        push @answers, [$verdict eq "ok" ? 1 : 0, @s];
      }
    } else {
      my $banner = <$f>;
      my $a;
      while (my $l = <$f>) {
        chomp $l;
        if ($l eq "") { push @answers, $a // [0]; undef $a; next; }
        next if defined $a;    # one answer per word: the first line
        if ($l =~ /^[*+-]/) { $a = [1]; }
        elsif ($l =~ /^& \S+ \d+ \d+: (.*)$/) { $a = [0, split(/, /, $1)]; }
        else { $a = [0]; }     # "#": rejected, nothing to offer
      }
    }
    die "$name answered ", scalar(@answers), " words of ", scalar(@key), "\n" if @answers != @key;
    my ($ok, $okacc, $bad, $rej, @top) = (0, 0, 0, 0, 0, 0, 0);
    for my $i (0 .. $#key) {
      my ($kind, $word, $want) = @{$key[$i]};
      my ($accepted, @s) = @{$answers[$i]};
      if ($kind eq "ok") { ++$ok; $okacc += $accepted; next; }
      ++$bad;
      $rej += !$accepted;
      next if $accepted;
      my ($rank) = grep { $s[$_] eq $want } 0 .. ($#s < 9 ? $#s : 9);
      next unless defined $rank;
      ++$top[0] if $rank < 1;
      ++$top[1] if $rank < 5;
      ++$top[2] if $rank < 10;
    }
    my $batch = slurp("$out/$name.batch_ns") / 1e9;
    my ($mean, $worst) = split " ", slurp("$out/$name.per_word");
    printf "%-9s %9.0f %8.3f %8.3f %8.2f %6.1f%% %6.1f%% %5.1f%% %5.1f%% %5.1f%%\n",
      $name, @key / $batch, slurp("$out/$name.start_ns") / 1e9, $mean, $worst,
      100 * $okacc / $ok, 100 * $rej / $bad, map { 100 * $_ / $bad } @top;
  }
' "$out"
