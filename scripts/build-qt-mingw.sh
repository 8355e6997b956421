#!/usr/bin/env bash
# Builds the part of Qt 6.4.2 that Huewright needs (Core, Gui, Widgets, Test, the windows
# platform plugin and the Windows style) for 64-bit Windows with MinGW-w64, from Debian's
# own qt6-base source package, into a cache folder outside the checkout. A complete
# build found there is reused; the folder is complete only once it holds the stamp
# written last, naming the recipe it was built with. The build works in a folder of
# its own beside it (the source, the build tree, the log), which it keeps after a
# failure, so that the next try needs no new download, and removes once Qt is installed.
#
# Usage: scripts/build-qt-mingw.sh [--check]
#   prints the Qt prefix on its last line; --check only says whether a complete build
#   is cached (exit 0) or not (exit 1), and builds nothing.
# Environment: HUEWRIGHT_QT_MINGW  the prefix (default: $XDG_CACHE_HOME/huewright/qt-6.4.2-mingw64)
#              HUEWRIGHT_QT_JOBS   parallel compile jobs (default: the cores, at most 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=6.4.2
cache_home=${XDG_CACHE_HOME:-$HOME/.cache}/huewright
prefix=${HUEWRIGHT_QT_MINGW:-$cache_home/qt-$version-mingw64}
toolchain=$root/cmake/mingw-w64-x86_64.cmake

# Only what the program and its tests use. Debian's source leaves out the bundled
# wintab (tablet input) and sqlite folders, so tablet events and SQL are off; so is
# everything with a third-party folder of its own that the program has no use for.
# Qt 6.4 builds its DirectWrite font database only together with Direct2D, but the
# windows platform asks for it whenever DirectWrite 3 is on: off too, the GDI font
# database is the default anyway. FreeType stays for the offscreen platform.
features=(
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release -DFEATURE_debug_and_release=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_fontconfig=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
)
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null) \
    || { echo "error: MinGW-w64 is missing (g++-mingw-w64-x86-64-posix)" >&2; exit 1; }
recipe="qtbase $version, MinGW-w64 g++ $compiler, $(printf '%s ' "${features[@]}")"
stamp=$prefix/.huewright-complete

work=$cache_home/qt-$version-mingw64-work

if [[ -f $stamp && $(<"$stamp") == "$recipe" ]]; then
    if [[ ${1:-} != --check ]]; then
        echo "Qt $version for MinGW: reusing $prefix"
        # A complete Qt needs no work folder beside it, whoever left one there.
        if [[ -d $work ]]; then
            rm -rf "$work"
            echo "Qt $version for MinGW: removed the sources and the build tree, no longer needed ($work)"
        fi
    fi
    echo "$prefix"
    exit 0
fi
if [[ ${1:-} == --check ]]; then
    echo "Qt $version for MinGW is not built in $prefix" >&2
    exit 1
fi

mkdir -p "$work"
echo "Qt $version for MinGW: building in $work (the log is $work/build.log)"
started=$(date +%s)

# Debian's source package, fetched with an apt configuration of this script's own: a
# source list made from the archives the machine's apt already uses, and its own lists
# and cache folders. The machine's own configuration is left as it is.
source_dir=$work/src/qtbase
if [[ ! -f $source_dir/.fetched ]]; then
    echo "Qt $version for MinGW: fetching Debian's qt6-base source"
    apt_dir=$work/apt
    rm -rf "$apt_dir" "$work/src"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$work/src"
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' \
        | sort -u | while read -r uri suite component; do
            echo "deb-src $uri $suite $component"
        done >"$apt_dir/sources.list"
    [[ -s $apt_dir/sources.list ]] || { echo "error: the machine's apt lists no archive; run apt-get update" >&2; exit 1; }
    apt_private=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts"
                 -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
                 -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
    apt-get "${apt_private[@]}" update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
    found=$(apt-cache "${apt_private[@]}" showsrc qt6-base | sed -n 's/^Version: //p' | grep "^$version" | sort -V | tail -n 1)
    [[ -n $found ]] || { echo "error: no qt6-base $version source in the machine's archives" >&2; exit 1; }
    (cd "$work/src" && apt-get "${apt_private[@]}" source -q "qt6-base=$found") >>"$work/apt.log" 2>&1 \
        || { tail -n 20 "$work/apt.log" >&2; exit 1; }
    mv "$work/src/qt6-base-$version"* "$source_dir"
    touch "$source_dir/.fetched"
fi

host_cmake=/usr/lib/x86_64-linux-gnu/cmake
[[ -d $host_cmake/Qt6HostInfo ]] || { echo "error: the Linux Qt's tools are missing (qt6-base-dev)" >&2; exit 1; }
jobs=${HUEWRIGHT_QT_JOBS:-$(nproc)}
((jobs > 10)) && jobs=10

# Ninja's "[done/total]" lines, from the build's output, as one line at each tenth of
# the way, with the minutes so far.
show_progress() {
    local line compiled total tenth shown=0
    while IFS= read -r line; do
        [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
        compiled=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
        tenth=$((10 * compiled / total))
        ((tenth > shown)) || continue
        shown=$tenth
        echo "Qt $version for MinGW: compiled $compiled of $total ($((100 * compiled / total)) %) in $((($(date +%s) - started) / 60)) min"
    done
}

build=$work/build
rm -rf "$build" "$prefix"
failed() { tail -n 40 "$work/build.log" >&2; echo "error: the Qt build failed; see $work/build.log" >&2; exit 1; }
echo "Qt $version for MinGW: configuring"
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${features[@]}" >"$work/build.log" 2>&1 || failed
echo "Qt $version for MinGW: compiling with $jobs jobs"
nice -n 10 cmake --build "$build" --parallel "$jobs" 2>&1 | tee -a "$work/build.log" | show_progress || failed
echo "Qt $version for MinGW: installing into $prefix"
cmake --install "$build" >>"$work/build.log" 2>&1 || failed

minutes=$((($(date +%s) - started + 59) / 60))
echo "$recipe" >"$stamp"
# Qt is installed: its source and build tree are no longer needed.
rm -rf "$work"
echo "Qt $version for MinGW: built in about $minutes min with $jobs jobs on $(nproc) cores; removed the sources and the build tree"
echo "$prefix"
