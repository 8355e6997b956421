#!/usr/bin/env bash
# The package's maintainer follows what names it at each configure of a build folder:
# DEBFULLNAME and DEBEMAIL as they are at that configure, -DHUEWRIGHT_MAINTAINER over
# both, and the developers when nothing names anyone. The package and the changelog
# name the same maintainer.
# Usage: maintainer.sh <source folder>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
source=$1
need cmake ninja

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$work/build

# configured <expected maintainer> <env assignments...> -- <cmake arguments...>
configured() {
    local expected=$1 assignments=() packaged changelog
    shift
    while [[ $1 != -- ]]; do assignments+=("$1"); shift; done
    shift
    env -u DEBFULLNAME -u DEBEMAIL "${assignments[@]}" \
        cmake -S "$source" -B "$build" -G Ninja -DBUILD_TESTING=OFF "$@" >"$work/cmake.log" 2>&1 ||
        { cat "$work/cmake.log" >&2; fail "configuring failed"; }
    packaged=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_MAINTAINER "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
    changelog=$(sed -n 's/^ -- \(.*>\)  .*/\1/p' "$build/packaging/changelog")
    [[ $packaged == "$expected" && $changelog == "$expected" ]] ||
        fail "${assignments[*]} $*: the package names '$packaged' and the changelog '$changelog', not '$expected'"
}

configured "Ann Packer <ann@example.org>" DEBFULLNAME="Ann Packer" DEBEMAIL=ann@example.org --
configured "Bo Builder <bo@example.org>" DEBFULLNAME="Bo Builder" DEBEMAIL=bo@example.org --
configured "Cy Named <cy@example.org>" DEBFULLNAME="Bo Builder" DEBEMAIL=bo@example.org -- \
    "-DHUEWRIGHT_MAINTAINER=Cy Named <cy@example.org>"
configured "Cy Named <cy@example.org>" --
configured "The Huewright developers <huewright@users.noreply.github.com>" -- -DHUEWRIGHT_MAINTAINER=
echo "the maintainer follows DEBFULLNAME and DEBEMAIL at each configure, and -DHUEWRIGHT_MAINTAINER over them"
