#!/usr/bin/env bash
# The style checks of the tree, each finding an error:
# - clang-format: no C++ file (tracked, or new and not ignored) needs reformatting;
# - clang-tidy with .clang-tidy over every C++ source of the build's
#   compile_commands.json (BUILD_DIR, configured with CMAKE_EXPORT_COMPILE_COMMANDS);
# - shellcheck with .shellcheckrc over the scripts.
# clang-tidy takes minutes over the whole tree, so a source is checked again only when
# what it is made of has changed since it last passed: the source itself, the project's
# headers it includes (Ninja's dependency list), the sizes and dates of the system
# headers it includes, its compile command, the .clang-tidy files and clang-tidy. A
# fresh build folder (a clean clone in CI) checks every source; a developer's next run
# checks what the edit touched. Passes are remembered in BUILD_DIR/lint-tidy-passed/.
#
# Usage: tests/lint.sh BUILD_DIR
#        tests/lint.sh --self-check   (shows that a misformatted line or a script fault
#                                      fails the checks, on copies in a scratch folder)
# Exit status 77: the tools or the git checkout are missing, nothing was checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

skip() {
    echo "SKIP: $*"
    exit 77
}
for tool in clang-format clang-tidy shellcheck git python3; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh test installs it)"
done
git -C "$root" rev-parse --git-dir >/dev/null 2>&1 || skip "$root is no git checkout"

# The scripts shellcheck checks: those in these folders.
shell_folders=(scripts packaging tools .ci bench tests)

# Files of the tree by pattern: tracked ones, and new ones git does not ignore.
tree_files() {
    git -C "$root" ls-files -co --exclude-standard -- "$@" | while IFS= read -r file; do
        [[ -e $root/$file ]] && echo "$root/$file"
    done
}

check_format() {
    clang-format --style="file:$root/.clang-format" --dry-run -Werror "$@"
}

# The settings, .shellcheckrc, are found in the folders above each script.
check_scripts() {
    (cd "$root" && shellcheck "$@")
}

if [[ ${1:-} == --self-check ]]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    failures=0
    # A source as clang-format writes it passes; the same with one line misformatted
    # fails and is named.
    clang-format --style="file:$root/.clang-format" "$root/src/colour/body_colours.cpp" >"$scratch/as_is.cpp"
    sed '0,/^    return /s//      return /' "$scratch/as_is.cpp" >"$scratch/misformatted.cpp"
    cmp -s "$scratch/as_is.cpp" "$scratch/misformatted.cpp" && { echo "FAIL: the misformatted copy is no different"; exit 1; }
    if ! check_format "$scratch/as_is.cpp"; then
        echo "FAIL: clang-format rejects its own formatting of src/colour/body_colours.cpp"
        failures=$((failures + 1))
    fi
    # A check that must fail, with a finding that matches a pattern.
    must_fail() {
        local what=$1 pattern=$2 log=$scratch/check.log
        shift 2
        if "$@" >"$log" 2>&1 || ! grep -q -- "$pattern" "$log"; then
            cat "$log"
            echo "FAIL: $what passes"
            failures=$((failures + 1))
        else
            echo "$what fails, as it should:"
            head -n 3 "$log"
        fi
    }
    must_fail "clang-format on a copy with one line indented by six spaces" \
        'misformatted.cpp:.*code should be clang-formatted' check_format "$scratch/misformatted.cpp"
    # A script that splits a variable it should quote fails, with the project's settings.
    cp "$root/.shellcheckrc" "$scratch/"
    printf '#!/usr/bin/env bash\nrm -rf $1\n' >"$scratch/unquoted.sh"
    must_fail "shellcheck on a script with an unquoted \$1" 'SC2086' check_scripts "$scratch/unquoted.sh"
    exit $((failures > 0))
fi

build=${1:?usage: $0 BUILD_DIR | --self-check}
build=$(cd "$build" && pwd)
[[ -s $build/compile_commands.json ]] ||
    { echo "FAIL: $build has no compile_commands.json (configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)"; exit 1; }
failed=()

echo "clang-format"
mapfile -t cxx < <(tree_files '*.cpp' '*.h')
check_format "${cxx[@]}" || failed+=(clang-format)

echo "shellcheck"
mapfile -t scripts < <(cd "$root" && for folder in "${shell_folders[@]}"; do
    git ls-files -co --exclude-standard -- "$folder" | while IFS= read -r file; do
        [[ -f $file && ($file == *.sh || $(head -c 20 "$file") == '#!/usr/bin/env bash'*) ]] && echo "$file"
    done
done)
check_scripts "${scripts[@]}" || failed+=(shellcheck)

# The project's own sources in the compile database (no moc, resource or protocol
# files generated in the build folder), each with the hash of what it is made of: its
# compile command, the contents of the project's files among its dependencies (which
# Ninja lists, the source first), the sizes and dates of the others, and the settings.
# The hash is empty where Ninja has no list for it (another generator, not yet built).
passed=$build/lint-tidy-passed
mkdir -p "$passed"
settings=$( { clang-tidy --version; tree_files '.clang-tidy' '*/.clang-tidy' | xargs cat; } | sha256sum)
deps=$build/lint-deps.txt
if [[ -f $build/build.ninja ]] && command -v ninja >/dev/null; then
    ninja -C "$build" -t deps >"$deps" 2>/dev/null || : >"$deps"
else
    : >"$deps"
fi
mapfile -t sources < <(python3 - "$build/compile_commands.json" "$root" "$build" "$deps" "$settings" <<'EOF'
import hashlib, json, os, shlex, sys
database, root, build, deps_file, settings = sys.argv[1:]
deps, current = {}, None
for line in open(deps_file, errors="replace"):
    if line.startswith("    "):
        if current is not None:
            deps[current].append(line.strip())
    elif ": #deps " in line:
        current = os.path.normpath(os.path.join(build, line.split(": #deps ")[0]))
        deps[current] = []
    else:
        current = None
stats = {}
def part(path):
    path = os.path.normpath(os.path.join(build, path))
    if path.startswith(root + "/"):
        return path.encode() + b"\0" + open(path, "rb").read()
    if path not in stats:
        st = os.stat(path)
        stats[path] = f"{path} {st.st_size} {st.st_mtime_ns}".encode()
    return stats[path]
seen = set()
for entry in json.load(open(database)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if not path.startswith(root + "/") or path.startswith(build + "/") or path in seen:
        continue
    seen.add(path)
    words = entry.get("arguments") or shlex.split(entry["command"])
    output = entry.get("output") or (words[words.index("-o") + 1] if "-o" in words else "")
    key = ""
    listed = deps.get(os.path.normpath(os.path.join(entry["directory"], output)))
    if listed:
        digest = hashlib.sha256(settings.encode() + json.dumps(words).encode())
        try:
            for dep in listed:
                digest.update(part(dep))
            key = digest.hexdigest()
        except OSError:
            key = ""
    print(path + "\t" + key)
EOF
)

tidy_one() {
    local file=$1 key=$2 log
    [[ -n $key && -e $passed/$key ]] && return 0
    log=$(mktemp)
    # The project's headers, not those made in the build folder (moc's, the Wayland
    # protocols') nor the XPM icon, whose names their tools choose.
    if clang-tidy -p "$build" --quiet --header-filter="^$root_pattern/(src|tests|bench|tools|fuzz|packaging)/.*\.h\$" \
        "$file" >"$log" 2>&1; then
        [[ -z $key ]] || : >"$passed/$key"
        rm -f "$log"
        return 0
    fi
    echo "clang-tidy: ${file#"$root"/}"
    grep -v '^[0-9]* warnings\? generated\.$\|^Suppressed [0-9]* warnings\|^Use -header-filter\|^Use -system-headers' "$log" || true
    rm -f "$log"
    return 1
}
export -f tidy_one
# shellcheck disable=SC2001  # one expression for every special character
root_pattern=$(sed 's/[]\\[*^$()+?{}|.]/\\&/g' <<<"$root")
export build root root_pattern passed

jobs=${HUEWRIGHT_LINT_JOBS:-$(nproc)}
echo "clang-tidy over ${#sources[@]} sources ($jobs at a time; those unchanged since they last passed are not checked again)"
printf '%s\n' "${sources[@]}" |
    xargs -d '\n' -P "$jobs" -n 1 bash -c 'IFS=$'"'"'\t'"'"' read -r file key <<<"$1"; tidy_one "$file" "$key"' _ ||
    failed+=(clang-tidy)

# Forget the passes of sources as they no longer are.
declare -A current=()
for source in "${sources[@]}"; do
    [[ $source == *$'\t'?* ]] && current[${source##*$'\t'}]=1
done
for stamp in "$passed"/*; do
    [[ -e $stamp && -z ${current[${stamp##*/}]:-} ]] && rm -f "$stamp"
done

if ((${#failed[@]})); then
    echo "FAIL: ${failed[*]}"
    exit 1
fi
echo "clang-format, clang-tidy and shellcheck find nothing"
