#!/usr/bin/env bash
# Configures, builds and runs every test. Starts one shared Xvfb for the tests of the
# real graphics window when there is no display (never one per test: they would race), of
# the size a headless run takes for its desktop, so that pages of both can be compared.
# Under CI (VORNIKA_CI set) those tests must run: no display and no Xvfb is an error here,
# and the tests fail instead of skipping.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja >/dev/null
# What the tests run (the target alltests): the benchmarks but the one a test runs are
# built by the whole build only.
cmake --build "$build" --target alltests -- --quiet

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 20 dispno <"$fifo" || true
  rm -f "$fifo"
  if [ -n "${dispno:-}" ]; then export DISPLAY=":$dispno"; else echo "run.sh: Xvfb did not start"; fi
fi
if [ -z "${DISPLAY:-}" ] && [ -n "${VORNIKA_CI:-}" ]; then
  echo "run.sh: VORNIKA_CI is set, but there is no display and Xvfb could not be started" >&2
  exit 1
fi
cd "$build"
# Short output: failing tests in full, passing ones only in ctest's closing summary.
ctest --output-on-failure -j "$(nproc)" "$@" |
  grep --line-buffered -v -E '^ *(Start +[0-9]+: |[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$)'
