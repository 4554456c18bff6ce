#!/usr/bin/env bash
# Pictures of every window of the Windows build: the GUI tests run under wine on a virtual
# display (Xvfb) and stop at each window (the options window, the spelling options, the
# custom dictionaries, the dictionary editor, the folder dialog, the spelling dialog)
# until this script has taken it off the display with ImageMagick's import.
#   tests/platform/win32/screenshots.sh [--build build-win] [--out DIR]
# Writes DIR/NAME.png (default DIR: BUILD/shots) and lists them.
set -euo pipefail
cd "$(dirname "$0")/../../.."
build=build-win
out=
while (($#)); do
  case $1 in
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--out DIR]" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd)
out=${out:-$build/shots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
for tool in xvfb-run import wine; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (xvfb, imagemagick, wine)" >&2; exit 1; }
done
for exe in win32_options_window_gui_test.exe win32_dialogs_gui_test.exe; do
  [[ -f $build/$exe ]] || { echo "$0: $build/$exe is not built" >&2; exit 1; }
done
rm -f "$out"/*.ready "$out"/*.done

# Inside the display: wine draws its own title bars (there is no window manager), the
# watcher takes each picture the tests ask for, the tests run one after the other.
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
set -u
build=$1 out=$2
export WINEPREFIX=$build/wine-prefix-gui WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
export XDG_DATA_HOME=$build/test-home/data QUORSPELL_SHOTS="Z:${2//\//\\}"
mkdir -p "$XDG_DATA_HOME"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
watch() {
  while :; do
    for ready in "$out"/*.ready; do
      [[ -e $ready ]] || continue
      name=${ready%.ready}
      read -r w h x y <"$ready"
      import -window root -crop "${w}x${h}+${x}+${y}" +repage "$name.png"
      rm -f "$ready"
      : >"$name.done"
    done
    sleep 0.2
  done
}
watch &
watcher=$!
code=0
cd "$build"
wine win32_options_window_gui_test.exe --gtest_filter='*EachDialog*' >"$out/tests.log" 2>&1 || code=1
wine win32_dialogs_gui_test.exe --gtest_filter='*SpellingDialog*' >>"$out/tests.log" 2>&1 || code=1
kill "$watcher"
wineserver -k || true
exit $code
INNER
if ! xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner" "$build" "$out"; then
  echo "$0: the GUI tests failed, see $out/tests.log" >&2
  exit 1
fi
rm -f "$out"/*.done
ls "$out"/*.png
