#!/usr/bin/env bash
# Installs what is missing, builds Huewright and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
exec "$root/build/src/app/huewright" "$@"
