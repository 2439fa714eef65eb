#!/usr/bin/env bash
# Builds the game's unit suites with em++ (build-web-unit/, or the folder
# given) and runs each under node, in a scratch folder as ctest would.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-web-unit}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"  # the suites run from scratch folders

"$here/scripts/install-packages.sh" cmake make python3 emscripten googletest nodejs

emcmake cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARVELLE_WEB_UNIT=ON >/dev/null
cmake --build "$build" -j2 --target web_unit_tests

# Node's file system under emscripten makes no hard links: the case that
# checks a save never writes into the old file through a second link to it
# is left out here (the native builds run it).
declare -A leave_out=([high_score_file_test]="-HighScoreFile.SaveNeverWritesIntoTheOldFile")

failed=0
for suite in engine_test engine_whole_games_test shell_tests high_score_table_test high_score_file_test \
             render_tests render_no_allocation_test; do
  scratch="$(mktemp -d)"
  # Node 20's own fetch trips Debian's emscripten runtime.
  if (cd "$scratch" && node --no-experimental-fetch "$build/unit/$suite.js" --gtest_brief=1 \
        ${leave_out[$suite]:+--gtest_filter=${leave_out[$suite]}}); then
    echo "== $suite under node: passed"
  else
    echo "== $suite under node: FAILED"
    failed=1
  fi
  rm -rf "$scratch"
done
exit "$failed"
