# The two commands a new machine needs: `make run` and `make test`.
# Both install what is missing first (tools/setup.sh).
ZARN_PORT ?= 8750
export ZARN_PORT
JOBS ?= $(shell nproc)

.PHONY: run test service setup web host host-release unit-tests web-tests e2e-tests bench clean

run: setup web host-release
	@tools/run.sh both build/release/src/platform/linux/zarn

service: setup web
	@tools/run.sh service

test: setup web host
	@tools/test.sh

setup:
	@tools/setup.sh

# The page bundle (web/bundle), from which the asset table is generated.
web:
	@npm run --silent build

host:
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

host-release:
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

bench: setup web host-release
	@tools/bench.sh

clean:
	rm -rf build web/bundle/assets web/bundle/index.html web/bundle/.vite service/dist
