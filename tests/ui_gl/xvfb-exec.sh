#!/bin/sh
# Runs a command under a private Xvfb server (Mesa's software OpenGL), for the
# OpenGL tests. The server picks a free display number itself (-displayfd),
# so any number of runs in parallel never race for one, as xvfb-run -a can.
# Access is limited to this run by a cookie in a private authority file.
set -u

dir=$(mktemp -d "${TMPDIR:-/tmp}/velmo-xvfb.XXXXXX") || exit 1
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

auth="$dir/Xauthority"
cookie=$(mcookie)
# The server loads every cookie of its authority file, whatever display the
# entry names; the client's entry follows once the display is known.
xauth -q -f "$auth" add :0 . "$cookie" 2>/dev/null
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$auth" \
  3>"$dir/display" >"$dir/log" 2>&1 &
pid=$!
if ! read -r number <"$dir/display" || [ -z "$number" ]; then
  echo "xvfb-exec: Xvfb failed to start" >&2
  cat "$dir/log" >&2
  exit 1
fi
xauth -q -f "$auth" add ":$number" . "$cookie" 2>/dev/null

DISPLAY=":$number" XAUTHORITY="$auth" "$@"
status=$?
exit "$status"
