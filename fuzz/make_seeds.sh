#!/usr/bin/env bash
# Seed corpora for the fuzz targets: dictionaries and thesauri made by lexc from small
# slices of data/, wrapped in the framing each target reads (see its *_fuzzer.cpp), and
# short texts for the text readers. Usage: make_seeds.sh LEXC SOURCE_DIR OUT_DIR
set -euo pipefail
lexc=$1 src=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seed() {  # seed TARGET NAME: standard input becomes the seed
  mkdir -p "$out/$1"
  cat >"$out/$1/$2"
}
u16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }

# Word lists: every 400th word of the shipped list, and a few words that sound alike.
awk 'NR % 400 == 7' "$src/data/american/american-english" >"$work/slice.txt"
printf 'receive\nreceipt\nrecipe\ntomorrow\nJohnson\nWednesday\ncaf\xc3\xa9\nna\xc3\xafve\n' >"$work/alike.txt"
printf 'apple\nbanana\ncherry\n' >"$work/tiny.txt"

# Main dictionaries: whole files of both versions, and word lists for the writer's mode.
n=0
for list in slice alike tiny; do
  for version in 4.0 4.1; do
    "$lexc" adm "$work/$list.txt" -o "$work/$list-$version.adm" --title "Fuzz $list" --version "$version" >/dev/null 2>&1
    seed main_dictionary_fuzzer "$list-$version.adm" <"$work/$list-$version.adm"
  done
  { printf "W\\x$(printf %02x $((n++ * 37 % 128)))"; tr '\n' '\000' <"$work/$list.txt" | head -c 400; } |
    seed main_dictionary_fuzzer "words-$list"
done

# User and learning dictionaries: lexc adu files, framed as mode, length and file, then
# a run of changes (add, remove, save, another program's write, reload).
ops=$'\x00\x03abc\x01\x02de\x02\x01x\x02y\x07\x03\x03abc\x08\x03\x00\x02ab\x01\x01c\x09\x06\x07'
for list in alike tiny; do
  "$lexc" adu "$work/$list.txt" -o "$work/$list.adu" >/dev/null 2>&1
  size=$(stat -c %s "$work/$list.adu")
  for mode in 0 1; do
    { printf "\\x0$mode"; u16 "$size"; cat "$work/$list.adu"; printf '%s' "$ops"; } |
      seed custom_dictionary_fuzzer "$list-$mode.adu"
  done
done
for mode in 2 3 4 5 10; do
  { printf "\\x$(printf %02x $mode)\\x05\\x00\\x01a\\x01\\x02b\\x02\\x03ccc"; printf '%s' "$ops"; } |
    seed custom_dictionary_fuzzer "mode-$mode"
done

# Thesaurus data files: lexc adt of a slice of the shipped text, with four queries first.
# Whole entries only: lexc refuses an entry cut short.
awk 'NR == 1 { print; next } /^[^(]/ { n++ } n <= 150' "$src/data/thesaurus/th_en_US.txt" >"$work/th-small.txt"
awk 'NR == 1 { print; next } /^[^(]/ { n++ } n > 300 && n <= 400' "$src/data/thesaurus/th_en_US.txt" >"$work/th-mid.txt"
for t in th-small th-mid; do
  "$lexc" adt "$work/$t.txt" -o "$work/$t.adt" >/dev/null 2>&1
  { printf 'Rabandon\0able\0Abort\0xyz\0'; cat "$work/$t.adt"; } | seed thesaurus_file_fuzzer "$t.adt"
  seed text_thesaurus_fuzzer "$t.txt" <"$work/$t.txt"
done
printf 'W\x01\x03abc\x02xy\x01z\x00\x00\x04\x05\x06\x07\x08' | seed thesaurus_file_fuzzer written
printf 'ISO8859-1\nfoo|1\n(noun)|bar (generic term)|baz (antonym)|qux\n' | seed text_thesaurus_fuzzer latin1

# The INI core, the registry store and the options file.
ini=$'; comment\r\n[Section]\r\nKey=Value\r\nPath=C:\\dict\\American.adm\r\n"quoted\\x3D"="a\\r\\nb"\r\n\r\n[Other]\r\nx = y \r\n'
printf '\x00%s' "$ini" | seed ini_data_fuzzer plain
printf '\x01sec\0key=\r\n[x]\0value\0%s' "$ini" | seed ini_data_fuzzer change
hive=$'; QuorSpell registry: HKEY_CURRENT_USER\r\n\r\n[Software\\Lexium Software\\Quor\\tester]\r\n_Main_count=dword:00000001\r\n_Main_0=sz:C:\\dict\\American.adm\r\n_FirstRun=sz:0\r\n\r\n'
printf '%s\0\x00\\Software\\Lexium Software\\Quor\\tester\0\x01\x02_Main_count\0sz:1\0\x04_n\0\x01\x02\x03\x04\x05_Main_0\0\x06\\Software\0' "$hive" |
  seed registry_fuzzer hive
printf '\0\x00Software\\x\0\x01\x02a\0b\0\x03a\0\r\n[evil]\0\x07a\0' | seed registry_fuzzer empty
opts=$'[Information]\r\nFile Identification=QuorSpell\r\nVersion=1.04.01\r\n\r\n[Settings]\r\nFirstUse=0\r\nCheckBoxTriggerSpellingResearch=1\r\nCheckBoxTriggerThesaurusResearch=0x1\r\nCheckBoxTriggerPasteIntoActiveWindow=0\r\n'
printf '\x05%s\0' "$opts" | seed options_file_fuzzer options
printf '\x1a%s\0[Extra]\r\nKey="Value"\r\n' "$opts" | seed options_file_fuzzer leftover-tmp
printf '\x03[Information]\r\nFile Identification=quorspell\r\n\0' | seed options_file_fuzzer foreign

# Texts for the tokenizer and ignore rules, words for the spelling component, search texts.
text=$'Dear Sir, see www.example.com/a?b=1 or mail me@example.org.\n> quoted line\n<b>BOLD</b> &amp; U.S.A. e.g. 3.14 rock\'n\'roll l\'homme It\x92s \x92tis\x92 well-known snake_case ABC123\n'
printf '\x01\x02\xff\x07%s' "$text" | seed tokenizer_fuzzer rules
printf '\x00\x02\x0c\x04%s' "$text" | seed tokenizer_fuzzer french
printf '\x08\x02\x09\x04_-\0%s' "$text" | seed tokenizer_fuzzer charset
for w in recieve tomorow jonsen wensday happy "Hello" "WORD" "don't" "caf\xe9" "aaaaaaaaaaaaaaaaaaaa" "e.g." "x" ""; do
  printf "\\x01$w\\0" | seed spelling_fuzzer "word-$(printf '%s' "$w" | od -An -tx1 | tr -d ' \n')"
done
for t in recieve happy "two words" "hello world" "" "  " "\`" "www.example.com" "caf\xe9" "rock'n'roll" "a|b" "x\ny"; do
  printf "\\x01$t\\0\\x00\\x00\\x00" | seed search_fuzzer "text-$(printf '%s' "$t" | od -An -tx1 | tr -d ' \n')"
done

# Whole-text checks: flags, a selection, a text and answers (see check_fuzzer.cpp), on a
# string and on an edit control, modeless and modal, in each mode.
check_text=$'I saw teh dgo on the the mat.\r\nA cta sat on\nthe mat qqq'
answers='\x03\x03tha\x05\x02og\x08\x09\x04\x05\x02zz\x07\x03cat\x0a\x09\x01\x0d\x03\x01\xf9x\x0f\x03\x01\x02b\x06\x00\x0b'
for a in 00 01 02 03 12 16 22 26 33 47 5a b3; do
  printf "\\x00\\x$a\\x04\\x05\\x03%s\\x00\\x10$answers" "$check_text" | seed check_fuzzer "check-$a"
done
printf '\x01\x02\x04\x00\x00xzx cat\x00\x03\x11\x0d\x00\x01x\x0b\x06\x04\x00\x00xzx\x00\x01\x00' | seed check_fuzzer kept-form

# The custom dictionaries dialog and the dictionary editor: names and edits.
printf '\x00\x03mine\x01\x04\x01\x00\x04\x00\x05\x00\x03abc\x00\x06\x02\x02ab\x02cd\x05\x01\x02a:\x00\x07\x00\x00\x08\x01\x00\x03yours\x01' |
  seed dialog_models_fuzzer edit
printf '\x00\x02a/\x00\x00\x01*\x01\x00\x00\x03a.adu\x00\x01\x00\x02b?\x00\x09\x01\x00\x02ok\x00\x04\x00\x05\x00\x02ab\x00\x08' |
  seed dialog_models_fuzzer names

# Committed regression inputs join their target's corpus.
if [ -d "$src/fuzz/regressions" ]; then
  for dir in "$src"/fuzz/regressions/*/; do
    [ -d "$dir" ] || continue
    name=$(basename "$dir")
    mkdir -p "$out/$name"
    cp "$dir"* "$out/$name/" 2>/dev/null || true
  done
fi
