#!/usr/bin/env bash
# `make bench`: host benchmarks on the release build, as ratios against
# baselines measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
export ZARN_HOST_BIN=${ZARN_HOST_BIN:-$PWD/build/release/src/platform/linux/zarn}
export ZARN_ENGINE_BASELINE=${ZARN_ENGINE_BASELINE:-$PWD/build/release/bench/engine_baseline}
node bench/host-bench.mjs "$@"
for b in bench/world/*.bench.mjs; do npx --no-install tsx "$b"; done
npm run --silent bench:page
npm run --silent bench:art
npx --no-install tsx bench/art/route.bench.mjs
node bench/scene/scene-bench.mjs
for b in bench/service/*.bench.mjs; do npx --no-install tsx "$b" --clients 100,500 --seconds 10; done
