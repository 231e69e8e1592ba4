#!/usr/bin/env bash
# The window-input tests of the app suite on the second screen of a display (DISPLAY=:n.1), as on a display with
# one X screen per monitor: after a box of the program's closes, its window takes the keys there too. The screen
# is on a server of the test's own, with two screens; each test runs in a process of its own, as CTest runs them.
set -euo pipefail
tests="$1"
command -v Xvfb >/dev/null || { echo "no Xvfb: not tested" >&2; exit 77; }

number_file="$(mktemp)"
# The server writes its display's number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -screen 1 1280x1024x24 -noreset 3>"$number_file" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; rm -f "$number_file"' EXIT
deadline=$((SECONDS + 60))
until [[ -s "$number_file" ]]; do
    kill -0 "$server" 2>/dev/null || { echo "the X server did not start" >&2; exit 1; }
    ((SECONDS < deadline)) || { echo "the X server did not take clients" >&2; exit 1; }
    sleep 0.05
done
export DISPLAY=":$(tr -dc 0-9 <"$number_file").1"

names="$("$tests" --gtest_list_tests --gtest_filter='WindowInputApp.*' | sed -n 's/^  \([A-Za-z0-9_]*\).*/WindowInputApp.\1/p')"
[[ -n "$names" ]] || { echo "no window-input tests found" >&2; exit 1; }
failed=0
for name in $names; do
    "$tests" --gtest_filter="$name" || failed=1
done
exit "$failed"
