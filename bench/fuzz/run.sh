#!/usr/bin/env bash
# Longer fuzzing of the host's decoders than `make test` does: the same
# targets and seeds (tests/fuzz), FUZZ_SECONDS per target (default 600).
# New inputs collect in build/fuzz/corpus and carry over between runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec tools/fuzz.sh "${FUZZ_SECONDS:-600}"
