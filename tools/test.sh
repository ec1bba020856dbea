#!/usr/bin/env bash
# `make test`: every suite, even when an earlier one fails; exits non-zero
# when any failed.
set -uo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export ZARN_HOST_BIN=${ZARN_HOST_BIN:-$PWD/build/debug/src/platform/linux/zarn}

failed=()
suite() {
  local name=$1; shift
  echo "=== $name"
  if "$@"; then echo "=== $name: ok"; else echo "=== $name: FAILED"; failed+=("$name"); fi
}

# Under Xvfb so that the web view tests of the linux back end run too.
# `make run` uses the release build; keep it compiling (optimised builds warn differently).
release_build() {
  local log; log=$(mktemp)
  if cmake --preset release >"$log" 2>&1 && cmake --build --preset release -j "$(nproc)" >>"$log" 2>&1; then
    rm -f "$log"
  else
    tail -n 60 "$log"; rm -f "$log"; return 1
  fi
}
suite "release build" release_build
suite "C++ unit tests" xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" ctest --preset debug
# Our C++ files as git knows them (generated and vendored code is not ours).
cpp_files() { git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h'; }
format_check() { cpp_files | xargs clang-format --dry-run -Werror; }
suite "C++ formatting (clang-format)" format_check
# The host sources (not their tests) with the debug build's compile
# commands, in parallel; any finding fails (WarningsAsErrors in .clang-tidy).
# Files unchanged since they last passed are not analysed again.
tidy_check() { node tools/tidy.mjs build/debug $(git ls-files -- 'src/*.cpp' ':!src/platform/linux/tests/*'); }
suite "C++ static analysis (clang-tidy)" tidy_check
suite "type checks and lint" sh -c "npm run --silent typecheck && npm run --silent lint"
# No import cycle and the workspaces stacked one way (.dependency-cruiser.cjs);
# Prettier's formatting of our TypeScript, JavaScript and CSS.
suite "import rules and formatting" sh -c "npm run --silent check:imports && npm run --silent check:format"
suite "page and service unit tests" npm run --silent test:unit
suite "page end-to-end (chromium)" npm run --silent test:e2e:page
# A hung test fails after five minutes rather than holding the whole run.
suite "host end-to-end (Xvfb)" node --test --test-concurrency=1 --test-timeout=300000 tests/e2e/host/
# A short bounded run; bench/fuzz/run.sh fuzzes for longer.
suite "decoder fuzzing (bounded, 3 x 10 s)" tools/fuzz.sh 10

if ((${#failed[@]})); then
  echo "make test: failed suites: ${failed[*]}"
  exit 1
fi
echo "make test: all suites passed"
