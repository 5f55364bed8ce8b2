#!/bin/sh
# Runs a command with TMPDIR a symbolic link to a folder, as some systems set
# it: the programs name resolved paths, and the tests must expect them. The
# folder's name holds a blank, as a user's may.
set -u
base=$(mktemp -d)
mkdir "$base/a folder"
ln -s "$base/a folder" "$base/link"
TMPDIR="$base/link" "$@"
status=$?
rm -rf "$base"
exit $status
