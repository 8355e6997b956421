# shellcheck shell=bash disable=SC2154  # the caller sets $work
# Shared by the packaging tests: what an installed huewright consists of, and how to fail.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh test installs it)"
    done
}

# cmake --install writes the build folder's install_manifest.txt and install_folders.txt,
# the lists a user removes an install with. A test that installs from a build folder ($1)
# sets both aside and puts them back when it ends, and then removes its $work folder.
# shellcheck disable=SC2154  # $work is the sourcing test's work folder
set_manifest_aside() {
    manifest=$1/install_manifest.txt folders=$1/install_folders.txt
    [[ ! -e $manifest ]] || cp -p "$manifest" "$work/manifest"
    [[ ! -e $folders ]] || cp -p "$folders" "$work/folders"
    trap 'put_lists_back; rm -rf "$work"' EXIT
}
put_lists_back() {
    if [[ -e $work/manifest ]]; then cp -p "$work/manifest" "$manifest"; else rm -f "$manifest"; fi
    if [[ -e $work/folders ]]; then cp -p "$work/folders" "$folders"; else rm -f "$folders"; fi
}

icon_sizes=(16 22 24 32 48 64 128 256)

# Every file an install holds, relative to the prefix. Anything else installed is a stray.
installed_files() {
    local app_id=$1 size
    echo bin/huewright
    echo "share/applications/$app_id.desktop"
    echo "share/metainfo/$app_id.metainfo.xml"
    for size in "${icon_sizes[@]}"; do
        echo "share/icons/hicolor/${size}x$size/apps/huewright.png"
    done
    echo share/man/man1/huewright.1.gz
    echo share/doc/huewright/changelog.gz
    echo share/doc/huewright/copyright
}

# Checks the files of an install under $1 (a prefix) for what each must be.
check_installed_files() {
    local prefix=$1 app_id=$2 size desktop
    [[ -x $prefix/bin/huewright ]] || fail "$prefix/bin/huewright is not executable"
    file -bL "$prefix/bin/huewright" | grep -q '^ELF' || fail "bin/huewright is not an ELF program"
    # An installed program finds its libraries where the system keeps them.
    if readelf -d "$prefix/bin/huewright" | grep -E '\((RPATH|RUNPATH)\)'; then
        fail "bin/huewright carries a run-time library search path"
    fi
    for size in "${icon_sizes[@]}"; do
        file -b "$prefix/share/icons/hicolor/${size}x$size/apps/huewright.png" |
            grep -q "^PNG image data, $size x $size," ||
            fail "the ${size}x$size icon is not a $size x $size PNG"
    done
    gzip -t "$prefix/share/man/man1/huewright.1.gz" "$prefix/share/doc/huewright/changelog.gz" ||
        fail "the man page or the changelog is not a valid gzip file"
    zcat "$prefix/share/man/man1/huewright.1.gz" | grep -q '^\.TH HUEWRIGHT 1 ' ||
        fail "the compressed man page has no .TH HUEWRIGHT 1 header"

    # What the desktop entry names must be there: the program in bin, the icon in hicolor.
    desktop=$prefix/share/applications/$app_id.desktop
    desktop-file-validate "$desktop" || fail "installed desktop entry does not validate"
    [[ $(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop") == huewright ]] || fail "Exec is not huewright"
    [[ $(sed -n 's/^Icon=//p' "$desktop") == huewright ]] || fail "Icon is not huewright"
}
