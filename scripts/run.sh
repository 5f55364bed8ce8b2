#!/usr/bin/env bash
# Installs what is needed, builds the release preset and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
bin=build/release/bin
if [ -x "$bin/zentrobalt" ]; then
  exec "$bin/zentrobalt" "$@"
fi
echo "The main program is not built yet; built programs and modules are in $bin:"
ls "$bin"
