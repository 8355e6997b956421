#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Huewright needs and
# that this machine lacks. Usage: scripts/install-deps.sh build|test|stress|windows
set -euo pipefail

# Building and running, and making the Debian package: cpack's DEB generator needs file
# (and dpkg-shlibdeps, which build-essential brings).
build=(build-essential cmake ninja-build pkgconf qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev libxcb1-dev
       libwayland-dev wayland-protocols libxkbcommon-dev libxkbcommon-x11-dev libfontconfig-dev fonts-liberation2 file)
case "${1:-}" in
build) wanted=("${build[@]}") ;;
test | stress)
    # A real X server, the window managers the tests run it under and the tools they
    # drive it with;
    # the desktop-file validators, groff for the man page, lintian for the package, git
    # for the builds in two folders and python3 for the tests' helpers, with colorspacious
    # as the colour-vision simulation's independent check; clang for the
    # sanitizer build and the fuzzer; Google Benchmark and the X damage extension for
    # the benchmarks; two Wayland compositors (cage needs XWayland to start) with the
    # keyboard, clipboard and screenshot tools, the
    # accessibility bus with its Python client, the X library for Python (a clipboard
    # owner of the tests' own), D-Bus's autolaunch (dbus-launch, which
    # the program must never set off), and a desktop's clipboard manager for the desktop
    # tests; the DejaVu faces for the windows without the dialog font; the screen
    # reader Orca, with speech-dispatcher for its speech; the style checks' clang-format,
    # clang-tidy and shellcheck.
    wanted=("${build[@]}" xvfb xauth openbox xdotool xclip x11-utils x11-xkb-utils wmctrl util-linux imagemagick
            xfwm4 metacity i3-wm fvwm twm evilwm fluxbox tint2 lxpanel kwin-x11 kwin-style-breeze
            fonts-dejavu-core fonts-dejavu-extra
            sway cage xwayland grim wtype wl-clipboard
            at-spi2-core dbus-daemon dbus-x11 python3-pyatspi python3-xlib xfce4-settings
            orca speech-dispatcher
            desktop-file-utils appstream dpkg-dev file groff lintian git python3 python3-colorspacious
            clang libclang-rt-14-dev libbenchmark-dev libxcb-damage0-dev
            clang-format clang-tidy shellcheck)
    # and for scripts/stress-tests.sh the load it runs the tests under.
    [[ $1 != stress ]] || wanted+=(stress-ng)
    ;;
windows)
    # The Windows build and its tests (scripts/test-windows.sh): MinGW-w64, the source
    # package tools for Qt's source, Wine, NSIS and the icon tools, and the X tools
    # that drive the program under Wine.
    wanted=("${build[@]}" qt6-base-dev-tools g++-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev
            wine wine64 fonts-wine nsis icoutils xvfb xauth openbox xdotool xclip x11-utils imagemagick)
    ;;
*) echo "usage: $0 build|test|stress|windows" >&2; exit 2 ;;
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
