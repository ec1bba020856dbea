#!/usr/bin/env bash
# `make service`: the local service alone.
# `make run`: the local service and the desktop host pointed at it; Ctrl+C
# (or closing the host) stops both.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:?usage: run.sh service|both [host-binary]}
port=${ZARN_PORT:-8750}
origin="http://127.0.0.1:${port}"

if [[ $mode == service ]]; then
  exec npm run --silent service -- --port "$port"
fi

host=${2:?host binary}
log=$(mktemp -t zarn-service.XXXXXX.log)
npm run --silent service -- --port "$port" > >(tee "$log") 2>&1 &
service_pid=$!
host_pid=
stop() {
  trap - INT TERM EXIT
  [[ -n $host_pid ]] && kill "$host_pid" 2>/dev/null || true
  kill "$service_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$log"
}
trap stop INT TERM EXIT

for _ in $(seq 1 150); do
  grep -q 'listening on' "$log" 2>/dev/null && break
  kill -0 "$service_pid" 2>/dev/null || { echo "run: the local service did not start" >&2; exit 1; }
  sleep 0.1
done
grep -q 'listening on' "$log" || { echo "run: the local service did not start in time" >&2; exit 1; }

echo "Zarn: the local service is at ${origin} (open ${origin}/s/default in any browser too)"
launcher=()
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "Zarn: no display here; running the host under Xvfb (xvfb-run)"
  launcher=(xvfb-run -a -s "-screen 0 1600x1000x24 -noreset")
fi
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} "${launcher[@]}" "$host" --origin "$origin" &
host_pid=$!
wait "$host_pid" || true
host_pid=
