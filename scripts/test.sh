#!/usr/bin/env bash
# Installs what is needed, checks the formatting, builds everything and runs
# every test headless: the unit and scenario suites, then the same suites under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the bounded soak (sanitized), the
# replay checks and, when clang is there, the fuzzers for a bounded time; last
# the browser build, played in headless Chromium.
# JOBS=N limits the parallel work (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web

echo "== format (.clang-format)"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# JOBS caps the parallel builds and tests on a shared machine.
JOBS="${JOBS:-$(nproc)}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Run on their own below, each once: the soak sanitized, the replays unsanitized.
SEPARATE='soak|replay|fuzz'

# Every option the runs below rely on is set here, so a build folder left by
# another configuration never hides a suite; a suite with no tests fails.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DBUILD_RESOURCES=ON \
  -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build build -j"$JOBS"
ctest --test-dir build --output-on-failure --no-tests=error -j"$JOBS" -LE "$SEPARATE"

# -O1 keeps the sanitizers' reports exact and makes the software-rendered
# scenarios and the soak fast enough for the time CI has. Where clang is
# installed it builds this run (its sanitizer sees more) and the fuzzers in
# the same build, so no third build is needed.
SAN_COMPILER=()
FUZZERS=OFF
if command -v clang++ >/dev/null; then
  SAN_COMPILER=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  FUZZERS=ON
fi
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  "${SAN_COMPILER[@]}" -DENABLE_ASAN=ON -DENABLE_UBSAN=ON -DENABLE_FUZZERS="$FUZZERS" \
  -DBUILD_TESTING=ON -DBUILD_RESOURCES=OFF -DBUILD_BENCHMARKS=OFF \
  -DTUMBLETOP_RESOURCE_DIR="$PWD/build/resources" >/dev/null
cmake --build build-san -j"$JOBS"
# The scenarios run the whole game for thousands of frames; they run
# unsanitized above, and the sanitized soak covers the same code.
ctest --test-dir build-san --output-on-failure --no-tests=error -j"$JOBS" -LE "$SEPARATE|scenario"

echo "== soak (sanitized, bounded) and replays"
ctest --test-dir build-san --output-on-failure --no-tests=error -j"$JOBS" -L soak
ctest --test-dir build --output-on-failure --no-tests=error -j"$JOBS" -L replay

if [ "$FUZZERS" = ON ]; then
  echo "== fuzzers (bounded)"
  ctest --test-dir build-san --output-on-failure --no-tests=error -j"$JOBS" -L fuzz
fi

# The browser build played in headless Chromium against the desktop build's
# headless screenshots (tests/web/).
if ! command -v em++ >/dev/null || ! command -v chromium >/dev/null; then
  echo "== web: skipped, emscripten or Chromium is not installed (scripts/deps.sh installs both)"
else
  echo "== web (the browser build in headless Chromium)"
  JOBS="$JOBS" RESOURCES=build/resources scripts/web.sh --build-only
  npm ci --prefix tests/web --no-audit --no-fund --silent
  TUMBLETOP_PAGE="$PWD/build-web/page" TUMBLETOP_DESKTOP="$PWD/build/platform/tumbletop" \
    TUMBLETOP_RESOURCES="$PWD/build/resources" node --test tests/web/
fi
