#!/usr/bin/env bash
# Installs what is needed, builds the program, the core, the calculation
# modules, the registration tool and the databases (release preset; no tests),
# registers the core and the modules in the user's registry and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target zb_runtime
bin=build/release/bin
for module in "$bin"/libZentrobalt_*.so; do
  "$bin/zentrobalt-regsvr" "$module"
done
"$bin/zentrobalt-core" REGSERVER
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run this on a desktop, or without one as: xvfb-run -a $bin/zentrobalt" >&2
  exit 2
fi
exec "$bin/zentrobalt" "$@"
