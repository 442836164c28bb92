#!/usr/bin/env bash
# Runs a command as on a desktop where a screen reader may listen: its own
# X display (Xvfb), its own D-Bus session with the accessibility bus
# (AT-SPI) running, and its own runtime directory, so that runs side by
# side never share a bus. The X server keeps its state (a keymap set up by
# a test) when clients come and go.
#   desktop_session.sh command [argument...]
set -euo pipefail
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
# xvfb-run looks for a free display from this number on: each run starts
# somewhere else, so that runs started together do not take the same one.
export display=$((200 + $$ % 3000))
# A session bus in a container may not raise its file limit; that is harmless.
dbus-run-session -- bash -c '
  # The accessibility bus starts when it is first asked for.
  if ! timeout 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null; then
    echo "desktop_session: the accessibility bus did not start; is at-spi2-core installed?" >&2
    exit 1
  fi
  exec xvfb-run -a -n "$display" -e "$XDG_RUNTIME_DIR/xvfb.log" -s "-screen 0 1280x1024x24 -noreset" "$@"
' desktop_session "$@" 2> >(grep -v --line-buffered "Failed to set fd limit" >&2) || {
  status=$?
  echo "desktop_session: the command failed ($status); the X server said:" >&2
  cat "$runtime/xvfb.log" >&2 || true
  exit "$status"
}
