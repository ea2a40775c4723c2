#!/bin/sh
# Runs the command given with "--data-dir" on a fresh temporary folder, removed afterwards, and
# exits as the command did: every run starts like a first launch, and nothing is left in the build.
folder=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-replay-XXXXXX") || exit 125
"$@" --data-dir "$folder"
status=$?
rm -rf "$folder"
exit $status
