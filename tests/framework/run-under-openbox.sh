#!/bin/sh
# Runs a command on the current X display under the openbox window manager
# (configured by openbox-rc.xml beside this script) and answers the
# command's exit status. openbox tells through its start-up
# command when it manages the screen; the command starts only then. openbox
# splits that command at blanks outside quotes, as a shell would, and a
# temporary folder's path may hold one. openbox keeps its home and XDG
# folders (its log among them) in that temporary folder; the command keeps
# the caller's.
set -u
ready=$(mktemp -d)
mkdir "$ready/home" "$ready/config" "$ready/data" "$ready/state" "$ready/cache"
HOME="$ready/home" XDG_CONFIG_HOME="$ready/config" XDG_DATA_HOME="$ready/data" \
  XDG_STATE_HOME="$ready/state" XDG_CACHE_HOME="$ready/cache" \
  openbox --sm-disable --config-file "$(dirname "$0")/openbox-rc.xml" --startup "touch '$ready/managing'" &
manager=$!
while [ ! -e "$ready/managing" ]; do
  if ! kill -0 "$manager" 2>/dev/null; then
    echo "openbox did not start" >&2
    rm -rf "$ready"
    exit 1
  fi
  sleep 0.05
done
"$@"
status=$?
kill "$manager"
wait "$manager" 2>/dev/null
rm -rf "$ready"
exit $status
