#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Huewright needs and
# that this machine lacks. Usage: scripts/install-deps.sh run|test|windows
set -euo pipefail

build=(build-essential cmake ninja-build pkgconf qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev libxcb1-dev
       libwayland-dev libfontconfig-dev fonts-liberation2)
case "${1:-}" in
run) wanted=("${build[@]}") ;;
test)
    # A real X server, the window managers the tests run it under and the tools they
    # drive it with;
    # the desktop-file validators, groff for the man page, lintian for the package, git
    # for the builds in two folders and python3 for the man page's checks; clang for the
    # sanitizer build and the fuzzer; Google Benchmark and the X damage extension for
    # the benchmarks; a Wayland compositor with its keyboard and clipboard tools, the
    # accessibility bus with its Python client, and a desktop's clipboard manager for the
    # desktop tests.
    wanted=("${build[@]}" xvfb xauth openbox xdotool xclip x11-utils wmctrl util-linux imagemagick
            xfwm4 metacity i3-wm fvwm twm evilwm fluxbox
            sway wtype wl-clipboard
            at-spi2-core dbus-daemon python3-pyatspi xfce4-settings
            desktop-file-utils appstream dpkg-dev file groff lintian git python3
            clang libclang-rt-14-dev libbenchmark-dev libxcb-damage0-dev)
    ;;
windows)
    # The Windows build and its tests (scripts/test-windows.sh): MinGW-w64, the source
    # package tools for Qt's source, Wine, NSIS and the icon tools, and the X tools
    # that drive the program under Wine.
    wanted=("${build[@]}" qt6-base-dev-tools g++-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev
            wine wine64 fonts-wine nsis icoutils xvfb xauth openbox xdotool xclip x11-utils imagemagick)
    ;;
*) echo "usage: $0 run|test|windows" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
    [[ $status == ii* ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Wait for another package manager run to finish rather than fail at once.
apt=(apt-get -q -o DPkg::Lock::Timeout=600)
"${sudo[@]}" "${apt[@]}" update
"${sudo[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}" </dev/null
