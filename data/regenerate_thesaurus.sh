#!/usr/bin/env bash
# Regenerates data/thesaurus/ from Debian's mythes-en-us (the WordNet-based English
# thesaurus text): lexc picks the head words the .adt format holds and writes only those,
# so the build never needs the package. Run from anywhere; needs cmake and g++.
set -euo pipefail
cd "$(dirname "$0")/.."

source=/usr/share/mythes/th_en_US_v2.dat
copyright=/usr/share/doc/mythes-en-us/copyright
if [[ ! -r $source ]]; then
  echo "regenerate_thesaurus: $source missing; apt-get install mythes-en-us" >&2
  exit 1
fi

build=${BUILD_DIR:-build-regenerate}
cmake -S . -B "$build" -DQUORSPELL_TESTS=OFF >/dev/null
cmake --build "$build" --target lexc -j4 >/dev/null

out=data/thesaurus
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/lexc" adt "$source" -o "$tmp/Kadom.adt" --kept "$out/th_en_US.txt"

{
  echo "th_en_US.txt is a selection from th_en_US_v2.dat of Debian's mythes-en-us"
  echo "$(dpkg-query -W -f='${Version}' mythes-en-us 2>/dev/null || echo '(version unknown)'),"
  echo "made by data/regenerate_thesaurus.sh. Its terms come from Princeton WordNet 3.0."
  echo
  echo "From $copyright:"
  echo
  awk '/^Files: dictionaries\/en\/\*$/ {on=1} on && /^$/ {exit} on' "$copyright"
  echo
  cat "$out/WORDNET_LICENSE"
} > "$out/LICENSE"
echo "regenerate_thesaurus: wrote $out/th_en_US.txt and $out/LICENSE"
