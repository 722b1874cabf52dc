#!/usr/bin/env bash
# Builds the demo program and starts it on the bundled sample database: scripts/demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# The demo is a desktop window: without a display there is nothing to show
# it on (QT_QPA_PLATFORM names another platform, offscreen or vnc, on purpose).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "error: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): the demo needs a desktop session," >&2
  echo "       or run it under a virtual display (Debian package xvfb): xvfb-run -a scripts/demo.sh" >&2
  exit 1
fi
bash scripts/deps.sh
build=${VREX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if ! grep -q VrexDemo "$build/build.ninja" 2>/dev/null; then
  echo "The demo program is not built yet; scripts/test.sh builds and tests what exists."
  exit 1
fi
cmake --build "$build" --parallel "$(nproc)" --target VrexDemo sampledb
exec "$build/demo/VrexDemo" "$@"
