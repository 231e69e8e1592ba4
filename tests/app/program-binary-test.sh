#!/usr/bin/env bash
# XJ5-Edit itself on the test display with a fresh HOME and no MIDI: its window appears, it prints nothing
# for five seconds, a second copy ends without a window and the running one shows that it was tried, and one
# close request (as from a window manager's close button) ends it with 0 and the settings written.
# With "damaged" as third argument: damaged files from outside still give the window and a clean quit.
# With "signals": the system's quit signals (SIGTERM, SIGHUP, SIGINT) end it as a close does.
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
# The running copy listens for a second start in the user's runtime folder: one of this test's own.
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
settings="$home/.config/Orvane Audio/XJ5-Edit/XJ5-Edit.settings"

# The windows of one process titled as the program: other tests on the same display open windows of the same
# title. Its main window is laid out for the design width of 1024; the smaller ones are its message boxes.
windows_of() { xdotool search --all --pid "$1" --name '^XJ5-Edit$' 2>/dev/null || true; }
# A window gone meanwhile has no width and is neither.
width_of() { xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed -n 's/^WIDTH=//p'; }
main_window_of() {
    local id width
    for id in $(windows_of "$1"); do
        width="$(width_of "$id")"
        [[ -n "$width" ]] && ((width >= 1024)) && { echo "$id"; return; }
    done
    return 0
}
boxes_of() {
    local id width
    for id in $(windows_of "$1"); do
        width="$(width_of "$id")"
        [[ -n "$width" ]] && ((width < 1024)) && echo "$id"
    done
    return 0
}

# Debug builds of the framework note X errors that only a display without a window manager raises.
program_errors() { grep -v '^ERROR: X returned Bad[A-Za-z]* (invalid .*) for operation ' "$1" || true; }

# Waits for a condition (a command) with a generous deadline: a sanitized program on a busy machine is slow.
await() {
    local deadline=$((SECONDS + 90))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}
ended() { ! kill -0 "$pid" 2>/dev/null; }

# Starts the program from "$1" (the built one by default) and waits for its main window: $pid and $window. A
# message box shown at start (a damaged settings file is reported) gets one close request, as the user closes it.
start_program() {
    "${1:-$program}" 2>>"$home/stderr" &
    pid=$!
    window=""
    local closed=" "
    has_window() {
        window="$(main_window_of "$pid")"
        [[ -n "$window" ]] && return 0
        ended && return 0
        local box
        for box in $(boxes_of "$pid"); do
            [[ "$closed" == *" $box "* ]] && continue
            "$closer" "$box" || true
            closed+="$box "
        done
        return 1
    }
    await has_window || { echo "no window appeared" >&2; exit 1; }
    if [[ -z "$window" ]]; then
        local status=0
        wait "$pid" || status=$?
        pid=""
        if [[ $status -eq 0 && -z "${XJ5_OWN_VAR_TMP:-}" ]]; then
            echo "another copy of the program holds the machine-wide single-instance lock: not tested" >&2
            exit 77
        fi
        echo "the program ended with $status before its window appeared" >&2
        exit 1
    fi
}

# Waits for the program's end after "$1" and checks that it ended with 0.
await_end() {
    await ended || { echo "$1: the program did not end" >&2; exit 1; }
    local status=0
    wait "$pid" || status=$?
    pid=""
    [[ $status -eq 0 ]] || { echo "$1: the program ended with $status" >&2; exit 1; }
}

# One close request, as a window manager's close button sends it.
close_and_await_end() {
    "$closer" "$window"
    await_end "$1 (one close request)"
}

# A display without a window manager has no window-manager atoms until a client makes them.
"$closer" --hold-atoms &
holder=$!
sleep 0.2

if [[ "${3:-}" == damaged ]]; then
    # Damaged files from outside, each settings file in turn and a language file and a skin beside the program,
    # still give the window and a clean quit; a damaged settings file is kept aside byte for byte. (Such files
    # used to hang or crash the start, or the save at exit.)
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
    copy="$home/bin/$(basename "$program")"
    settings_case() {
        rm -rf "$home/.config"
        mkdir -p "$(dirname "$settings")"
        printf '%s' "$2" >"$settings"
        start_program "$copy"
        close_and_await_end "settings $2"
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
    start_program "$copy"
    close_and_await_end "language file and skin"
    echo "started and quit cleanly with each damaged file"
    exit 0
fi

# The window's placement, as the settings file holds it after a run.
saved_window_state() { grep -o 'name="MAIN_WINDOW_STATE" val="[^"]*"' "$settings" 2>/dev/null | sed 's/.*val="//; s/"$//'; }

if [[ "${3:-}" == signals ]]; then
    # Each quit signal is the system's quit request: the steps at exit are taken (a first run's settings
    # written, the window's placement among them) and the program ends with 0, as on a close.
    for signal in TERM HUP INT; do
        rm -rf "$home/.config"
        start_program
        kill -s "$signal" "$pid"
        await_end "SIG$signal"
        [[ -f "$settings" ]] || { echo "SIG$signal: the settings were not written" >&2; exit 1; }
        [[ -n "$(saved_window_state)" ]] || { echo "SIG$signal: the window's placement was not kept" >&2; exit 1; }
    done
    errors="$(program_errors "$home/stderr")"
    [[ -z "$errors" ]] || { echo "the program wrote to stderr:" >&2; echo "$errors" >&2; exit 1; }
    echo "quit on SIGTERM, SIGHUP and SIGINT as on a close, with the settings written"
    exit 0
fi

start_program
sleep 5
errors="$(program_errors "$home/stderr")"
[[ -z "$errors" ]] || { echo "the program wrote to stderr:" >&2; echo "$errors" >&2; exit 1; }

# A second copy finds the first one's lock and ends without opening a window.
"$program" 2>/dev/null &
second=$!
second_ended() {
    [[ -z "$(windows_of "$second")" ]] || { kill "$second" 2>/dev/null; echo "the second copy opened a window" >&2; exit 1; }
    ! kill -0 "$second" 2>/dev/null
}
await second_ended || { kill "$second" 2>/dev/null; echo "the second copy did not end by itself" >&2; exit 1; }
wait "$second" || { echo "the second copy ended with an error" >&2; exit 1; }

# The running copy says that another one was tried, in a box of its own; the user closes the box.
box=""
box_shown() {
    box="$(boxes_of "$pid" | head -1)"
    [[ -n "$box" ]]
}
await box_shown || { echo "the running copy did not say that another one was tried" >&2; exit 1; }
"$closer" "$box"
box_gone() { ! windows_of "$pid" | grep -qx "$box"; }
await box_gone || { echo "the box did not close on a close request" >&2; exit 1; }
[[ "$(windows_of "$pid")" == "$window" ]] || { echo "the main window is not the one that appeared" >&2; exit 1; }

close_and_await_end "after a second start"
[[ -f "$settings" ]] || { echo "the settings were not written" >&2; exit 1; }
errors="$(program_errors "$home/stderr")"
[[ -z "$errors" ]] || { echo "the program wrote to stderr:" >&2; echo "$errors" >&2; exit 1; }
echo "started, stayed silent, refused a second copy that the running one told of, and quit with 0 on one close"
