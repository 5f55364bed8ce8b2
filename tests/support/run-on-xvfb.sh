#!/bin/sh
# Runs a command on a new Xvfb screen (xvfb-run -a), in the caller's TMPDIR.
# xvfb-run hands Xvfb its authority file's path unquoted, so its own
# temporary folder must hold no blank: it gets /tmp, and the command gets
# the caller's TMPDIR back.
set -u
if [ -n "${TMPDIR+set}" ]; then
  set -- env "TMPDIR=$TMPDIR" "$@"
else
  set -- env -u TMPDIR "$@"
fi
TMPDIR=/tmp exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
