#!/usr/bin/env bash
# Installs the built game into a fresh prefix, as `cmake --install` does for a
# player, checks the menu entry and the software-centre file, and starts the
# installed program from the PATH under a virtual display, without telling it
# where its resources are, until it reaches the menu.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1" source="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
app=com.fernhollow.tumbletop
for file in bin/tumbletop share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
  share/icons/hicolor/64x64/apps/$app.png share/icons/hicolor/256x256/apps/$app.png \
  share/tumbletop/resources/textures01.plist share/tumbletop/resources/music.ogg; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$app.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml" >/dev/null

# Run from inside the prefix with no --resources: only the installed copy can be found.
trace="$prefix/trace"
(cd "$prefix" && env -u SDL_VIDEODRIVER PATH="$prefix/bin:$PATH" \
  xvfb-run -a tumbletop --frames 180 --mute --trace --save-file "$prefix/save" \
  --seed 1 >"$trace")
grep -q " scene MenuScreen" "$trace" || { echo "the installed game never reached the menu"; cat "$trace"; exit 1; }
echo "installed game reached the menu from $prefix/bin"
