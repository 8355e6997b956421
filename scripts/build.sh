#!/usr/bin/env bash
# Installs what building, running and packaging need and the machine lacks, then
# configures and builds Huewright with a preset of CMakePresets.json: release (build/)
# unless another is named; further arguments go to the configure step.
# Usage: scripts/build.sh [PRESET [CMAKE-OPTION...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build
preset=${1:-release}
(($# == 0)) || shift
# cmake --build --preset reads CMakePresets.json from the folder it runs in.
cd "$root"
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" --parallel
