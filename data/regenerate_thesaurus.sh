#!/usr/bin/env bash
# Regenerates data/thesaurus/ from Debian's mythes-en-us (the WordNet-based English
# thesaurus text), choosing by how common words are: Debian's SCOWL-based word lists by
# size (wamerican-small, wamerican, wamerican-large) rank the words, and lexc spends the
# .adt format's nodes and contexts on the head words and synonyms of the most common list
# first, then the next. It writes only the chosen entries, so the build needs none of
# these packages and builds the same Kadom.adt from the committed text.
#   bash data/regenerate_thesaurus.sh        (installs the packages when missing; root)
# Run from anywhere; needs cmake and g++.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(mythes-en-us wamerican-small wamerican wamerican-large)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "regenerate_thesaurus: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq "${missing[@]}" >/dev/null || { apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null; }
fi

source=/usr/share/mythes/th_en_US_v2.dat
copyright=/usr/share/doc/mythes-en-us/copyright
ranks=(/usr/share/dict/american-english-small /usr/share/dict/american-english
       /usr/share/dict/american-english-large)
for f in "$source" "$copyright" "${ranks[@]}"; do
  [[ -r $f ]] || { echo "regenerate_thesaurus: $f missing" >&2; exit 1; }
done

build=${BUILD_DIR:-build-regenerate}
cmake -S . -B "$build" -DQUORSPELL_TESTS=OFF >/dev/null
cmake --build "$build" --target lexc -j4 >/dev/null

out=data/thesaurus
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rank_args=()
for r in "${ranks[@]}"; do rank_args+=(--rank "$r"); done
"$build/lexc" adt "$source" -o "$tmp/Kadom.adt" --kept "$out/th_en_US.txt" "${rank_args[@]}" --report
# The committed text alone must give the same file (that is what the build does).
"$build/lexc" adt "$out/th_en_US.txt" -o "$tmp/again.adt" >/dev/null
cmp -s "$tmp/Kadom.adt" "$tmp/again.adt" ||
  { echo "regenerate_thesaurus: the kept text does not rebuild the same file" >&2; exit 1; }

version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo '(version unknown)'; }
{
  echo "th_en_US.txt is a selection from th_en_US_v2.dat of Debian's mythes-en-us"
  echo "$(version mythes-en-us), made by data/regenerate_thesaurus.sh. Its terms come from"
  echo "Princeton WordNet 3.0. Which entries and synonyms it keeps, and in which order, was"
  echo "decided by the word lists of Debian's wamerican-small, wamerican and wamerican-large"
  echo "$(version wamerican) (SCOWL, Kevin Atkinson; their terms are those of data/american/"
  echo "copyright); no word list is part of this folder."
  echo
  echo "From $copyright:"
  echo
  awk '/^Files: dictionaries\/en\/\*$/ {on=1} on && /^$/ {exit} on' "$copyright"
  echo
  cat "$out/WORDNET_LICENSE"
} > "$out/LICENSE"
echo "regenerate_thesaurus: wrote $out/th_en_US.txt and $out/LICENSE"
