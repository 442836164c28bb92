#!/usr/bin/env bash
# Runs a test on a Wayland compositor of its own: weston's headless backend
# with its pixman renderer, one output of WIDTHxHEIGHT, and its debug
# protocol on, through which the test reads the compositor's scene graph and
# protocol log (weston-debug). Weston gets a runtime folder and a socket name
# of its own, so it meets no other compositor or test; the test runs with
# Qt's Wayland platform and no X display.
#   weston.sh WIDTHxHEIGHT program [arguments...]
set -euo pipefail

size=$1
shift
runtime=$(mktemp -d "${TMPDIR:-/tmp}/zevrin-draw-weston.XXXXXX")
socket="zevrin-draw-test-$$"
log="$runtime/weston.log"

XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --no-config --idle-time=0 --debug \
  --socket="$socket" --width="${size%x*}" --height="${size#*x}" --log="$log" >>"$log" 2>&1 &
weston=$!
cleanup() {
  kill "$weston" 2>/dev/null || true
  wait "$weston" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

# Weston serves its socket once its shell is loaded.
deadline=$((SECONDS + 20))
until [[ -S "$runtime/$socket" ]]; do
  if ! kill -0 "$weston" 2>/dev/null || ((SECONDS >= deadline)); then
    echo "weston.sh: weston did not serve $socket within 20 s" >&2
    cat "$log" >&2 || true
    exit 1
  fi
  sleep 0.1
done

status=0
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@" || status=$?
if ((status != 0)); then
  echo "weston.sh: the test failed; weston's log:" >&2
  tail -n 40 "$log" >&2 || true
fi
exit "$status"
