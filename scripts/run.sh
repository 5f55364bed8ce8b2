#!/usr/bin/env bash
# Installs what is needed, builds the release preset, registers the core and
# the calculation modules in the user's registry and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
bin=build/release/bin
for module in "$bin"/libZentrobalt_*.so; do
  "$bin/zentrobalt-regsvr" "$module"
done
"$bin/zentrobalt-core" REGSERVER
if [ -x "$bin/zentrobalt" ]; then
  exec "$bin/zentrobalt" "$@"
fi
# Until the main program exists: whole sizing runs over the sample catalogue,
# through the core server process and in-process.
exec "$bin/bench_core"
