#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every file the build compiles; arguments narrow it
# to the files whose paths match them (run-clang-tidy's regular expressions: `tools/clang-tidy.sh app/`).
# Any finding fails the run.
#
# The compile database comes from a build folder of its own that is only configured, never built: every
# generated header is written at configure time, and precompiled headers stay off because clang cannot
# read the ones GCC makes.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
ISLAND_PACKAGES+=(clang-tidy)
island_install_deps
BUILD_DIR=${ISLAND_TIDY_BUILD_DIR:-build/tidy}
JOBS=${ISLAND_TIDY_JOBS:-$(nproc)}
TIDY=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null

# clang-tidy counts on stderr the warnings it filtered out, once per file: only the findings are shown.
"$TIDY" -p "$BUILD_DIR" -j "$JOBS" -quiet "$@" 2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2)
