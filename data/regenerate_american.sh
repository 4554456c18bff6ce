#!/usr/bin/env bash
# Regenerates data/american/ from Debian's wamerican package (SCOWL word lists):
#   apt-get install wamerican && bash data/regenerate_american.sh
# Keeps every entry a main dictionary can hold and the engine can look up: characters of
# Windows-1252 only (the engine code page), no control characters, at most 512 bytes.
set -euo pipefail
cd "$(dirname "$0")/american"

list=/usr/share/dict/american-english
copyright=/usr/share/doc/wamerican/copyright
for f in "$list" "$copyright"; do
  [[ -r $f ]] || { echo "regenerate_american: $f missing; apt-get install wamerican" >&2; exit 1; }
done

# The characters Windows-1252 holds: printable ASCII, U+00A0..U+00FF and the 0x80..0x9F row.
perl -CSD -ne '
  chomp; s/\r$//;
  next if $_ eq "";
  if (/^[\x{20}-\x{7E}\x{A0}-\x{FF}\x{20AC}\x{201A}\x{0192}\x{201E}\x{2026}\x{2020}\x{2021}\x{02C6}\x{2030}\x{0160}\x{2039}\x{0152}\x{017D}\x{2018}\x{2019}\x{201C}\x{201D}\x{2022}\x{2013}\x{2014}\x{02DC}\x{2122}\x{0161}\x{203A}\x{0153}\x{017E}\x{0178}]+$/
      && do { use bytes; length($_) <= 512 }) { print "$_\n" } else { $dropped++ }
  END { printf STDERR "regenerate_american: %d entries dropped\n", $dropped // 0 }
' "$list" > american-english.tmp
mv american-english.tmp american-english
cp "$copyright" copyright
dpkg-query -W -f='Debian package ${Package} ${Version}\n' wamerican > SOURCE
echo "Source: $list, filtered as data/regenerate_american.sh says." >> SOURCE
wc -l american-english
