#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of ours is not formatted by the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                                           'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h')
[[ ${#files[@]} -eq 0 ]] && exit 0
# One clang-format process for all files; each unformatted place is reported as "file:line:col: error: ...".
if ! report=$(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run --Werror 2>&1); then
    echo "Not formatted (run clang-format -i on them):" >&2
    grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<< "$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    exit 1
fi
