#!/usr/bin/env bash
# Runs a program that opens windows (the visual tests): as it is when there is a display or a chosen SDL video
# driver; otherwise on SDL's off-screen driver when an EGL driver is installed (no X server, no clash between
# parallel tests), else under a private Xvfb. With neither the program runs as it is and its tests skip, saying why.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]; then
  exec "$@"
fi
if compgen -G '/usr/share/glvnd/egl_vendor.d/*.json' >/dev/null; then
  SDL_VIDEODRIVER=offscreen exec "$@"
fi
if command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s '-screen 0 1280x720x24' "$@"
fi
exec "$@"
