#!/usr/bin/env bash
# Builds the Debian package with CPack and checks what it holds and declares: the files of
# an install under /usr, the control fields, Depends that this Debian installation
# satisfies, a program whose libraries all resolve, and nothing for lintian to report,
# not even its pedantic and informational tags.
# Usage: deb.sh <build folder> <application id> <version>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
build=$1 app_id=$2 version=$3
need cpack dpkg-deb dpkg-shlibdeps dpkg-query file desktop-file-validate gzip ldd readelf lintian

work=$(mktemp -d)
set_manifest_aside "$build"
# The lists of a cmake --install must outlive making the package: ours stand in.
printf 'bin/huewright\n' >"$manifest"
printf '/usr/local/share/doc/huewright\n' >"$folders"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
[[ $(cat "$manifest" 2>/dev/null) == bin/huewright ]] || fail "cpack rewrote $manifest"
[[ $(cat "$folders" 2>/dev/null) == /usr/local/share/doc/huewright ]] || fail "cpack rewrote $folders"
debs=("$work"/out/huewright_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one huewright_*.deb, found: ${debs[*]}"
deb=${debs[0]}
[[ $(basename "$deb") == "huewright_${version}_$(dpkg --print-architecture).deb" ]] ||
    fail "unexpected package file name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == huewright ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)'"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture is '$(field Architecture)'"
[[ -n $(field Maintainer) && -n $(field Section) && -n $(field Description) ]] ||
    fail "Maintainer, Section or Description is empty"
[[ $(field Homepage) == https://* ]] || fail "Homepage is '$(field Homepage)'"

# Depends: what dpkg-shlibdeps found for the program and what it is loaded with at run time.
depends=$(field Depends)
echo "Depends: $depends"
declare -A declared=()
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
    read -r name _ <<<"$clause"
    declared[$name]=1
done
for name in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-liberation2; do
    [[ -n ${declared[$name]:-} ]] || fail "Depends does not name $name"
done

# Each clause must be met by what is installed here, so apt-get install ./*.deb on a
# Debian 12 machine asks only for packages of the release.
satisfied() {
    local alternative name op version installed
    IFS='|' read -ra alternatives <<<"$1"
    for alternative in "${alternatives[@]}"; do
        name=${alternative#"${alternative%%[! ]*}"}
        name=${name%%[ (]*}
        installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Version}' "$name" 2>/dev/null || true)
        [[ $installed == ii* ]] || continue
        installed=${installed##* }
        if [[ $alternative =~ \(([<>=]+)\ *([^\)]+)\) ]]; then
            op=${BASH_REMATCH[1]} version=${BASH_REMATCH[2]}
            dpkg --compare-versions "$installed" "$op" "$version" || continue
        fi
        return 0
    done
    return 1
}
for clause in "${clauses[@]}"; do
    satisfied "$clause" || fail "Depends clause '$clause' is not met by this system's packages"
done

# Contents: the install files under /usr, owned by root, no group- or world-writable entry.
diff <(installed_files "$app_id" | sed 's|^|usr/|' | sort) \
     <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./||; /[^/]$/p' | sort) ||
    fail "packaged files differ from the expected list (< expected, > packaged)"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1; print "not owned by root: " $0 }
                          substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w" { bad = 1; print "writable by others: " $0 }
                          END { exit bad }' >&2 || fail "package entries with wrong owner or mode"

dpkg-deb -x "$deb" "$work/root"
check_installed_files "$work/root/usr" "$app_id"
file -b "$work/root/usr/bin/huewright" | grep -q ', stripped' || fail "the packaged program is not stripped"
missing=$(ldd "$work/root/usr/bin/huewright" | grep 'not found' || true)
[[ -z $missing ]] || fail "the packaged program needs libraries that are not found: $missing"

# lintian with every tag shown, pedantic and informational ones too: it must have nothing
# to say. Its tags come on standard output, its own notes (such as running as root) on
# standard error.
lintian --pedantic --display-info --display-experimental --fail-on none "$deb" \
    >"$work/lintian.tags" 2>"$work/lintian.log" ||
    { cat "$work/lintian.tags" "$work/lintian.log" >&2; fail "lintian could not check the package"; }
[[ ! -s $work/lintian.tags ]] || { cat "$work/lintian.tags" >&2; fail "lintian reports on the package"; }
echo "$(basename "$deb") holds the install under /usr, declares its dependencies and is lintian-clean"
