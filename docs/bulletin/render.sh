#!/usr/bin/env bash
# For developers, not CI: writes the sample score bulletins into docs/bulletin/, draws
# kestrine.html in headless Chromium and kestrine.ans with ansilove, and fails unless the two
# pictures show the same cells in the same colours (compare_pictures.py says how it compares).
# Installs what is missing with apt-get: chromium, ansilove, python3-pil.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=docs/bulletin
build=${BUILD:-build}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
updated=no
install() {
  if [ "$updated" = no ]; then
    $sudo apt-get update -qq
    updated=yes
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null
}
command -v chromium >/dev/null || install chromium
command -v ansilove >/dev/null || install ansilove
# Debian's PIL is for Debian's Python, which may not be the first python3 on the path.
/usr/bin/python3 -c 'import PIL' 2>/dev/null || install python3-pil

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target kestrine-bulletin-sample >/dev/null
"$build/bin/kestrine-bulletin-sample" "$out"

ansilove -q -o "$out/kestrine-ans.png" "$out/kestrine.ans"

# The page at the PC's cell size: 80 columns of 8 pixels, 16-pixel rows, and the page's margin
# of 16 pixels around them. Smoothing is turned off for the browser's fonts alone, so that
# every pixel is one of the 16 colours or the page's background; blinking stops (the PC's font
# in ansilove does not blink either).
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
  </match>
</fontconfig>
CONF
rows=$(wc -l <"$out/kestrine.asc")
sandbox=()
# Chromium will not start as root with its sandbox.
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
if ! FONTCONFIG_FILE="$scratch/fonts.conf" HOME="$scratch" timeout 120 chromium --headless "${sandbox[@]}" \
    --disable-gpu --hide-scrollbars --force-prefers-reduced-motion --force-device-scale-factor=1 \
    --window-size=$((80 * 8 + 32)),$((rows * 16 + 32)) --screenshot="$out/kestrine-html.png" \
    "file://$PWD/$out/kestrine.html" >"$scratch/chromium.log" 2>&1; then
  cat "$scratch/chromium.log" >&2
  exit 1
fi

/usr/bin/python3 "$out/compare_pictures.py" "$out/kestrine-ans.png" "$out/kestrine-html.png"
