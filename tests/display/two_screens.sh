#!/usr/bin/env bash
# Runs a command on an X display of two screens side by side, a laptop on
# the left and a projector on the right, 1920x1080 each: one Xvfb screen of
# 3840x1080 cut into two RandR monitors, which the toolkit reports as two
# screens. The server must not reset when xrandr, for a moment its only
# client, leaves: a reset drops the monitors.
#   two_screens.sh command [argument...]
set -euo pipefail
exec xvfb-run -a -s "-screen 0 3840x1080x24 +extension RANDR -noreset" bash -c '
  set -euo pipefail
  # Xvfb names its one output "screen"; the left monitor takes it over.
  xrandr --setmonitor LEFT 1920/508x1080/286+0+0 screen >/dev/null
  xrandr --setmonitor RIGHT 1920/508x1080/286+1920+0 none >/dev/null
  monitors=$(xrandr --listmonitors)
  if [[ $monitors != *"Monitors: 2"* ]]; then
    printf "two_screens: the X server kept other monitors:\n%s\n" "$monitors" >&2
    exit 1
  fi
  exec "$@"
' two_screens "$@"
