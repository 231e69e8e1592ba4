#!/usr/bin/env bash
# XJ5-Edit itself on the test display with a fresh HOME and no MIDI: its window appears, it prints nothing
# for five seconds, a second copy ends without a window, and a close request (as from a window manager's
# close button) ends it with 0 and the settings written.
set -euo pipefail
program="$1"
closer="$2"
[[ -n "${DISPLAY:-}" ]] || { echo "no display: run under xvfb-run" >&2; exit 1; }

# The program's window takes the focus: hold the display's lock as every test window does (HeldDisplay in
# tests/support/gui), so that no other test's window is up meanwhile. The lock is the framework's, a POSIX
# record lock on a file, held by this process through the exec calls below.
if [[ -z "${XJ5_HOLDING_DISPLAY:-}" ]]; then
    export XJ5_HOLDING_DISPLAY=1
    exec python3 -c '
import fcntl, os, re, sys
folder = "/var/tmp" if os.path.isdir("/var/tmp") else "/tmp"
lock = os.open(folder + "/xj5-test-display-" + re.sub("[^0-9]", "", os.environ["DISPLAY"]), os.O_RDWR | os.O_CREAT, 0o644)
fcntl.lockf(lock, fcntl.LOCK_EX)
os.set_inheritable(lock, True)
os.execv("/bin/bash", ["bash"] + sys.argv[1:])' "$0" "$@"
fi

# The framework's single-instance lock is a file in /var/tmp, shared by the whole machine: any other copy of the
# program (another test run's, a user's) would make the tested one quit. Where the system lets us, the test runs
# with a /var/tmp of its own; where not, a copy that finds the lock taken is reported as a skipped test.
if [[ -z "${XJ5_OWN_VAR_TMP:-}" ]]; then
    for isolation in "--mount" "--user --map-root-user --mount"; do
        # shellcheck disable=SC2086 # the options are words
        if unshare $isolation true 2>/dev/null; then
            exec unshare $isolation env XJ5_OWN_VAR_TMP=1 bash -c 'mount -t tmpfs xj5-lock /var/tmp && exec "$0" "$@"' \
                "$0" "$@"
        fi
    done
fi

home="$(mktemp -d)"
pid=""
holder=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
    [[ -n "$holder" ]] && kill "$holder" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
export HOME="$home"

# The main windows of one process: other tests on the same display open windows of the same title.
windows_of() { xdotool search --all --pid "$1" --name '^XJ5-Edit$' 2>/dev/null || true; }

# Debug builds of the framework note X errors that only a display without a window manager raises.
program_errors() { grep -v '^ERROR: X returned Bad[A-Za-z]* (invalid .*) for operation ' "$1" || true; }

# With "damaged" as third argument: damaged files from outside, each settings file in turn and a language
# file and a skin beside the program, still give the window and a clean quit; a damaged settings file is
# kept aside byte for byte. (Such files used to hang or crash the start, or the save at exit.)
if [[ "${3:-}" == damaged ]]; then
    settings="$home/.config/Orvane Audio/XJ5-Edit/XJ5-Edit.settings"
    set_aside=(
        '<PROPERTIES><VALUE name="MIDI_IN" val="<!--"/><?p?>a</PROPERTIES>'
        '<!DOCTYPE P [<!ENTITY e "&e;">]><PROPERTIES><VALUE name="MIDI_IN" val="&e;"/></PROPERTIES>'
        '<!DOCTYPE P [<!ENTITY a "aaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;">]><PROPERTIES><VALUE name="MIDI_IN" val="&c;"/></PROPERTIES>'
        '<PROPERTIES><VALUE name="MIDI_IN" val="&#x'
    )
    loaded=(
        '<PROPERTIES><VALUE name="MIDI_IN"><A>t<B/></A></VALUE></PROPERTIES>'
        '<PROPERTIES><VALUE name="MRU_DIRECTORY" val="&lt;A&gt;&lt;?p?&gt;a&lt;/A&gt;"/><VALUE name="MIDI_OUT" val="&lt;W"/></PROPERTIES>'
    )
    mkdir -p "$home/bin/Skins"
    cp "$program" "$home/bin/"
    "$closer" --hold-atoms &
    holder=$!
    sleep 0.2
    start_and_quit() {
        "$home/bin/$(basename "$program")" 2>>"$home/stderr" &
        pid=$!
        local deadline=$((SECONDS + 60))
        while [[ -z "$(windows_of "$pid")" && $SECONDS -lt $deadline ]]; do sleep 0.05; done
        [[ -n "$(windows_of "$pid")" ]] || { echo "$1: no window appeared" >&2; exit 1; }
        # A request that comes while the start is still making the window anew is lost: asked again until it ends.
        deadline=$((SECONDS + 60))
        while kill -0 "$pid" 2>/dev/null && [[ $SECONDS -lt $deadline ]]; do
            window="$(windows_of "$pid" | head -1)"
            [[ -n "$window" ]] && "$closer" "$window" || true
            for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        done
        status=0
        kill -0 "$pid" 2>/dev/null && { echo "$1: the program did not end on a close request" >&2; exit 1; }
        wait "$pid" || status=$?
        pid=""
        [[ $status -eq 0 ]] || { echo "$1: the program ended with $status" >&2; exit 1; }
    }
    settings_case() {
        rm -rf "$home/.config"
        mkdir -p "$(dirname "$settings")"
        printf '%s' "$2" >"$settings"
        start_and_quit "settings $2"
        local kept="$settings.unreadable"
        if [[ $1 == aside ]]; then
            [[ "$(cat "$kept" 2>/dev/null)" == "$2" ]] || { echo "settings $2: not kept aside" >&2; exit 1; }
        else
            [[ ! -e "$kept" ]] || { echo "settings $2: set aside" >&2; exit 1; }
        fi
    }
    for text in "${set_aside[@]}"; do settings_case aside "$text"; done
    for text in "${loaded[@]}"; do settings_case loads "$text"; done
    rm -rf "$home/.config"
    printf '%s' '<PROPERTIES><VALUE name="x" val="<!--"/><?p?>a</PROPERTIES>&#x' >"$home/bin/english.lngml"
    printf '%s' '<SKIN name="s"><?p?>&#x' >"$home/bin/Skins/damaged.vosky"
    start_and_quit "language file and skin"
    echo "started and quit cleanly with each damaged file"
    exit 0
fi

"$closer" --hold-atoms &
holder=$!
sleep 0.2
"$program" 2>"$home/stderr" &
pid=$!

# A sanitized program on a busy machine can take long to its first window.
window=""
deadline=$((SECONDS + 90))
while ((SECONDS < deadline)); do
    window="$(windows_of "$pid" | head -1)"
    [[ -n "$window" ]] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        pid=""
        if [[ $status -eq 0 && -z "${XJ5_OWN_VAR_TMP:-}" ]]; then
            echo "another copy of the program holds the machine-wide single-instance lock: not tested" >&2
            exit 77
        fi
        echo "the program ended with $status before its window appeared" >&2
        exit 1
    fi
    sleep 0.05
done
[[ -n "$window" ]] || { echo "no window appeared" >&2; exit 1; }

sleep 5
errors="$(program_errors "$home/stderr")"
[[ -z "$errors" ]] || { echo "the program wrote to stderr:" >&2; echo "$errors" >&2; exit 1; }

# A second copy finds the first one's lock and ends without opening a window.
"$program" 2>/dev/null &
second=$!
deadline=$((SECONDS + 90))
while ((SECONDS < deadline)); do
    [[ -z "$(windows_of "$second")" ]] || { kill "$second" 2>/dev/null; echo "the second copy opened a window" >&2; exit 1; }
    kill -0 "$second" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$second" 2>/dev/null; then
    kill "$second" 2>/dev/null
    echo "the second copy did not end by itself" >&2
    exit 1
fi
wait "$second" || { echo "the second copy did not end by itself" >&2; exit 1; }

# The framework may have made the window anew since it first appeared (a new title bar or look): close the
# one there now.
"$closer" "$(windows_of "$pid" | head -1)"

deadline=$((SECONDS + 90))
while ((SECONDS < deadline)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not end on a close request" >&2
    exit 1
fi
status=0
wait "$pid" || status=$?
pid=""
[[ $status -eq 0 ]] || { echo "the program ended with $status" >&2; exit 1; }
[[ -f "$home/.config/Orvane Audio/XJ5-Edit/XJ5-Edit.settings" ]] || { echo "the settings were not written" >&2; exit 1; }
echo "started, stayed silent, refused a second copy and quit with 0"
