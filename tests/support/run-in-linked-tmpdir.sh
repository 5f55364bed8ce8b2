#!/bin/sh
# Runs a command with TMPDIR a symbolic link to a folder, as some systems set
# it: the programs name resolved paths, and the tests must expect them.
set -u
base=$(mktemp -d)
mkdir "$base/folder"
ln -s "$base/folder" "$base/link"
TMPDIR="$base/link" "$@"
status=$?
rm -rf "$base"
exit $status
