#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for a
# bounded time from the committed seed corpus.
#
#   tools/fuzz.sh [seconds per target]   (default 10)
#
# New inputs found go to a scratch corpus under build/fuzz, never into the
# repository; a finding (crash, sanitizer report, failed check) leaves its
# input in build/fuzz/findings and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
build=build/fuzz
cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" >/dev/null
mkdir -p "$build/findings"
failed=0
passed=0
for target in command tray_state manifest; do
  scratch="$build/corpus/$target"
  dict=bridge.dict
  [[ $target == manifest ]] && dict=manifest.dict
  mkdir -p "$scratch"
  echo "fuzzing the $target decoder for ${seconds}s"
  if "$build/${target}_fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
      -dict="tests/fuzz/$dict" -artifact_prefix="$build/findings/$target-" \
      -print_final_stats=1 "$scratch" "tests/fuzz/corpus/$target" >"$build/$target.log" 2>&1; then
    grep -E "^stat::number_of_executed_units" "$build/$target.log" || true
    passed=$((passed + 1))
  else
    tail -40 "$build/$target.log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
