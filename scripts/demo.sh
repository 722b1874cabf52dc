#!/usr/bin/env bash
# Builds the demo program and starts it on the bundled sample database: scripts/demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${VREX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if ! grep -q VrexDemo "$build/build.ninja" 2>/dev/null; then
  echo "The demo program is not built yet; scripts/test.sh builds and tests what exists."
  exit 1
fi
cmake --build "$build" --parallel "$(nproc)" --target VrexDemo sampledb
exec "$build/demo/VrexDemo" "$@"
