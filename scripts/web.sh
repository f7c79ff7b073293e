#!/usr/bin/env bash
# Builds the browser version of the game into build-web/page/ with Debian's
# emscripten, then serves it on http://127.0.0.1:8080/ for a desktop browser.
#   scripts/web.sh --build-only   builds, does not serve
#   PORT=N                        another port
#   HOST=0.0.0.0                  serve to the local network too, for a phone (see the README)
#   RESOURCES=DIR                 take the resource folder from a desktop build instead of
#                                 building one in build-web/host/
#   JOBS=N                        parallel compile jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web

if ! command -v em++ >/dev/null; then
  echo "web.sh: emscripten's em++ is missing; scripts/deps.sh installs it (apt-get install emscripten node-acorn)" >&2
  exit 1
fi
# emscripten's optimiser needs acorn, which Debian keeps here.
export NODE_PATH=/usr/share/nodejs
JOBS="${JOBS:-$(nproc)}"
out=build-web
mkdir -p "$out/deps"

# pugixml has no header-only form: its source comes from Debian's source
# package, fetched once with a source list of our own (the system's stays as it is).
pugixml_src() {
  local found
  found=$(find "$out/deps" -maxdepth 3 -path '*/src/pugixml.cpp' -print -quit 2>/dev/null)
  if [ -z "$found" ]; then
    local apt="$PWD/$out/deps/apt"
    mkdir -p "$apt/lists/partial" "$apt/parts" "$apt/cache/archives/partial"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      >"$apt/parts/sources.sources"
    local options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/parts"
                   -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -qq)
    apt-get "${options[@]}" update >&2
    (cd "$out/deps" && apt-get "${options[@]}" source --download-only pugixml >&2 &&
      tar xzf pugixml_*.orig.tar.gz)
    found=$(find "$out/deps" -maxdepth 3 -path '*/src/pugixml.cpp' -print -quit)
  fi
  dirname "$PWD/$found"
}

resources_dir() {
  if [ -n "${RESOURCES:-}" ]; then
    (cd "$RESOURCES" && pwd)
    return
  fi
  cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DBUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$out/host" -j"$JOBS" --target resources >&2
  echo "$PWD/$out/host/resources"
}

PUGIXML=$(pugixml_src)
RES=$(resources_dir)
emcmake cmake -S platform/web -B "$out" -DCMAKE_BUILD_TYPE=Release \
  -DPUGIXML_SOURCE_DIR="$PUGIXML" -DRESOURCE_DIR="$RES" >/dev/null
cmake --build "$out" -j"$JOBS"
echo "web.sh: the page is in $out/page/"

[ "${1:-}" = "--build-only" ] && exit 0
HOST="${HOST:-127.0.0.1}"
PORT="${PORT:-8080}"
echo "web.sh: serving on http://$HOST:$PORT/ (Ctrl+C stops)"
exec python3 -m http.server --bind "$HOST" --directory "$out/page" "$PORT"
