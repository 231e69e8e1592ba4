#!/usr/bin/env bash
# XJ5-Edit itself on the test display with a fresh HOME and no MIDI: its window appears, it prints nothing
# for five seconds, a second copy ends without a window and the running one shows that it was tried, and one
# close request (as from a window manager's close button) ends it with 0 and the settings written.
# With "damaged" as third argument: damaged files from outside still give the window and a clean quit.
# With "signals": the system's quit signals (SIGTERM, SIGHUP, SIGINT) end it as a close does, a train of them too.
# With "channel": odd peers of the second-start socket (a slow writer, a stopped running copy) and a runtime folder
# too deep for the socket hang and crash nothing, and a second start is still told.
# With "users" (as root, which can act as other users): one copy per user, whatever other users left or hold in
# /var/tmp.
# With "places" (on a /var/tmp of its own): one copy per user whatever the environment of each start and whatever
# its folders hold; a start while the running copy ends runs after it; one that cannot reach the copy says so.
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

# The program's places of last resort for its single-instance lock and socket are in /var/tmp, and the framework
# left its own lock file there: where the system lets us, the test runs with a /var/tmp of its own, which the
# "users" mode needs (it puts other users' files there).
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
others=()
cleanup() {
    [[ -n "$pid" ]] && kill -CONT "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
    [[ -n "$holder" ]] && kill "$holder" 2>/dev/null || true
    local other
    for other in "${others[@]}"; do { kill -KILL "$other" && wait "$other"; } 2>/dev/null || true; done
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

# Starts the program by the command "$@" (the built program by default) and waits for its main window: $pid and
# $window. A message box shown at start (a damaged settings file is reported) gets one close request, as the user
# closes it.
start_program() {
    local command=("$@")
    ((${#command[@]})) || command=("$program")
    "${command[@]}" 2>>"$home/stderr" &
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

# A second copy, by the command "$@" (the built program by default), finds the running one's lock and ends with 0
# without opening a window; the running copy ($pid) says that another one was tried, in a box of its own, which
# the user closes. "$what" names the case.
what="a second start"
box=""
box_shown() {
    box="$(boxes_of "$pid" 2>/dev/null | head -1)"
    [[ -n "$box" ]]
}
second_start_is_told() {
    local command=("$@")
    ((${#command[@]})) || command=("$program")
    "${command[@]}" 2>>"$home/stderr" &
    second=$!
    second_ended() {
        [[ -z "$(windows_of "$second")" ]] || { kill "$second" 2>/dev/null; echo "$what: the second copy opened a window" >&2; exit 1; }
        ! kill -0 "$second" 2>/dev/null
    }
    await second_ended || { kill "$second" 2>/dev/null; echo "$what: the second copy did not end by itself" >&2; exit 1; }
    wait "$second" || { echo "$what: the second copy ended with an error" >&2; exit 1; }

    await box_shown || { echo "$what: the running copy did not say that another one was tried" >&2; exit 1; }
    "$closer" "$box"
    box_gone() { ! windows_of "$pid" | grep -qx "$box"; }
    await box_gone || { echo "$what: the box did not close on a close request" >&2; exit 1; }
    [[ "$(windows_of "$pid")" == "$window" ]] || { echo "$what: the main window is not the one that appeared" >&2; exit 1; }
}

check_silent() {
    errors="$(program_errors "$home/stderr")"
    [[ -z "$errors" ]] || { echo "$1: the program wrote to stderr:" >&2; echo "$errors" >&2; exit 1; }
}

unanswered_line="XJ5-Edit: XJ5-Edit is already running but did not answer."
# Silent, and "$2" starts said that the running copy did not answer. What else those starts wrote is not checked: a
# process that showed only a message box and ended gets a leak report of the framework's X libraries.
check_silent_but_unanswered() {
    local said
    said="$(grep -cxF "$unanswered_line" "$home/stderr.unanswered" 2>/dev/null || true)"
    [[ "${said:-0}" == "$2" ]] || { echo "$1: ${said:-0} starts said the running copy did not answer, not $2" >&2; exit 1; }
    check_silent "$1"
}

# A start by the command "$@" while a copy runs ($pid) opens no window and ends by itself. Told, it ends with 0 and
# the function fails; not told, it says so in a box of its own (which the user closes) and ends with an error. "$what"
# names the case.
start_gets_no_answer() {
    "$@" 2>>"$home/stderr.unanswered" &
    local start=$!
    local box=""
    start_ended() { ! kill -0 "$start" 2>/dev/null; }
    ended_or_box() {
        box="$(boxes_of "$start" | head -1)"
        [[ -n "$box" ]] || start_ended
    }
    await ended_or_box || { kill "$start"; echo "$what: it hangs" >&2; exit 1; }
    [[ -z "$(main_window_of "$start")" ]] || { kill "$start"; echo "$what: a window opened" >&2; exit 1; }
    local status=0
    if [[ -z "$box" ]]; then
        wait "$start" || { echo "$what: ended with an error without a word" >&2; exit 1; }
        return 1
    fi
    "$closer" "$box"
    await start_ended || { kill "$start"; echo "$what: it did not end after its box" >&2; exit 1; }
    wait "$start" || status=$?
    ((status != 0)) || { echo "$what: not told, and yet it ended with 0" >&2; exit 1; }
    return 0
}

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

    # More SIGTERMs after the first (a session's end and a service manager, `kill` twice), each a few
    # milliseconds after the one before until the program has ended, hit every step of its exit: none ends it
    # early.
    for run in 1 2 3; do
        rm -rf "$home/.config"
        start_program
        kill -s TERM "$pid"
        sleep "0.00$((run * 3))"
        for ((sent = 0; sent < 20000; sent++)); do
            kill -s TERM "$pid" 2>/dev/null || break
            sleep 0.005
        done
        await_end "a train of SIGTERMs (run $run)"
        [[ -f "$settings" ]] || { echo "a train of SIGTERMs: the settings were not written" >&2; exit 1; }
    done
    check_silent "quit signals"
    echo "quit on SIGTERM, SIGHUP and SIGINT as on a close, with the settings written; more SIGTERMs changed nothing"
    exit 0
fi

socket_path() { echo "$XDG_RUNTIME_DIR/XJ5-Edit.socket"; }

if [[ "${3:-}" == channel ]]; then
    # A peer of the same user that connects and writes a byte every 1.5 s, as long as it is let: the running
    # copy reads no longer than a writer's time, and one close request still ends it with 0.
    start_program
    python3 -c '
import socket, sys, time
peer = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
peer.connect(sys.argv[1])
try:
    for _ in range(200):
        peer.send(b"x")
        time.sleep(1.5)
except OSError:
    pass' "$(socket_path)" &
    others+=($!)
    sleep 4
    close_and_await_end "a slow writer connected"

    # With the running copy stopped (Ctrl-Z in its terminal), each second start ends by itself, however many
    # come: one whose word got through with 0, one whose word did not after saying so; the copy, let go on, hears
    # those whose word got through.
    start_program
    kill -STOP "$pid"
    unanswered=0
    for start in 1 2 3 4 5 6 7 8; do
        what="second start $start to a stopped copy"
        if start_gets_no_answer "$program"; then
            unanswered=$((unanswered + 1))
        fi
    done
    ((unanswered > 0)) || { echo "the stopped copy's queue took every start" >&2; exit 1; }
    kill -CONT "$pid"
    await box_shown || { echo "the running copy, let go on, did not say that another one was tried" >&2; exit 1; }
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""

    # A runtime folder whose socket name is longer than a local socket's name may be: the program takes its
    # next place, and a second start is told there.
    deep="$XDG_RUNTIME_DIR/$(printf 'd%.0s' {1..90})"
    mkdir -m 700 "$deep"
    export XDG_RUNTIME_DIR="$deep"
    (($(socket_path | wc -c) > 108)) || { echo "the deep runtime folder is not deep enough" >&2; exit 1; }
    start_program
    what="a deep runtime folder"
    second_start_is_told
    close_and_await_end "a deep runtime folder"
    check_silent_but_unanswered "odd peers" "$unanswered"
    echo "a slow writer, a stopped running copy and a deep runtime folder hung, crashed and lost nothing"
    exit 0
fi

if [[ "${3:-}" == places ]]; then
    [[ -n "${XJ5_OWN_VAR_TMP:-}" ]] || { echo "needs a /var/tmp of its own: not tested" >&2; exit 77; }
    runtime="$XDG_RUNTIME_DIR"
    desktop=(env XDG_RUNTIME_DIR="$runtime" "$program")
    terminal=(env -u XDG_RUNTIME_DIR "$program")
    lock_file="$(dirname "$settings")/XJ5-Edit.lock"
    shared_place="/var/tmp/XJ5-Edit-$(id -u)"

    # A desktop session's start and a terminal's (without $XDG_RUNTIME_DIR), in either order: one copy.
    what="a terminal's start beside a desktop session's"
    start_program "${desktop[@]}"
    second_start_is_told "${terminal[@]}"
    close_and_await_end "$what"
    what="a desktop session's start beside a terminal's"
    start_program "${terminal[@]}"
    second_start_is_told "${desktop[@]}"
    close_and_await_end "$what"

    # The lock file removed while the copy runs (by hand, or by a cleaner of old files).
    what="the lock file removed"
    start_program "${desktop[@]}"
    rm "$lock_file"
    second_start_is_told "${terminal[@]}"
    close_and_await_end "$what"

    # /var/tmp read-only, with the folder an earlier start made there left: the copy listens in the next place.
    [[ -d "$shared_place" ]] || { echo "no folder of an earlier start in /var/tmp" >&2; exit 1; }
    mount -o remount,ro /var/tmp
    what="a read-only /var/tmp"
    start_program "${terminal[@]}"
    second_start_is_told "${terminal[@]}"
    close_and_await_end "$what"
    mount -o remount,rw /var/tmp

    # /var/tmp without free inodes, with the folder left: the same.
    mount -t tmpfs -o nr_inodes=64 xj5-full /var/tmp
    mkdir -m 700 "$shared_place"
    for ((file = 0; file < 100; file++)); do touch "/var/tmp/filler-$file" 2>/dev/null || break; done
    what="a /var/tmp without free inodes"
    start_program "${terminal[@]}"
    second_start_is_told "${terminal[@]}"
    close_and_await_end "$what"
    umount /var/tmp

    # A start while the running copy ends, after it stopped listening and before its lock goes (held there by a
    # stop): the start waits for the copy's end and runs then, itself heard by the next start.
    what="a start while the running copy ends"
    socket="$runtime/XJ5-Edit.socket"
    holds_lock() { find "/proc/$1/fd" -lname "$lock_file" 2>/dev/null | grep -q .; }
    for attempt in 1 2 3 4 5; do
        start_program "${desktop[@]}"
        ending=$pid
        [[ -S "$socket" ]] || { echo "$what: the copy does not listen" >&2; exit 1; }
        "$closer" "$window"
        # Stopped the moment its socket goes, unless it has ended already (on a busy machine it may).
        python3 -c '
import os, signal, sys, time
end = time.monotonic() + 90
while os.path.exists(sys.argv[1]) and time.monotonic() < end:
    pass
try:
    os.kill(int(sys.argv[2]), signal.SIGSTOP)
except ProcessLookupError:
    pass' "$socket" "$ending"
        holds_lock "$ending" && break
        # It had ended meanwhile: once more.
        kill -CONT "$ending" 2>/dev/null || true
        await_end "$what (attempt $attempt)"
    done
    holds_lock "$ending" || { echo "$what: the copy never stopped while ending" >&2; exit 1; }
    "${terminal[@]}" 2>>"$home/stderr" &
    pid=$!
    waits_for_lock() { holds_lock "$pid" || ended; }
    await waits_for_lock || { echo "$what: the start did not wait for the lock" >&2; exit 1; }
    kill -CONT "$ending"
    ending_ended() { ! kill -0 "$ending" 2>/dev/null; }
    await ending_ended || { echo "$what: the ending copy did not end" >&2; exit 1; }
    wait "$ending" || { echo "$what: the ending copy ended with an error" >&2; exit 1; }
    has_own_window() { window="$(main_window_of "$pid")"; [[ -n "$window" ]] || ended; }
    await has_own_window && [[ -n "$window" ]] || { echo "$what: the start did not run after the copy ended" >&2; exit 1; }
    second_start_is_told "${desktop[@]}"
    close_and_await_end "$what"

    # No place to listen in: the runtime folder open to others, a file in /var/tmp and the home's folder open to
    # others. The copy runs and says so; a second start says that the copy did not answer and ends with an error.
    chmod 755 "$runtime"
    rm -rf "$shared_place"
    touch "$shared_place"
    mkdir -p "$home/.cache/XJ5-Edit"
    chmod 755 "$home/.cache/XJ5-Edit"
    what="a copy that cannot listen"
    start_program "${desktop[@]}"
    grep -q "^XJ5-Edit: this copy cannot listen for a second start (" "$home/stderr" \
        || { echo "$what: it did not say so" >&2; exit 1; }
    start_gets_no_answer "${terminal[@]}" || { echo "$what: the start was told" >&2; exit 1; }
    close_and_await_end "$what"
    grep -v "^XJ5-Edit: this copy cannot listen for a second start (" "$home/stderr" >"$home/stderr.rest" || true
    mv "$home/stderr.rest" "$home/stderr"
    check_silent_but_unanswered "places" 1
    echo "one copy per user whatever the environment of its starts and what its folders hold; a start while it ended ran after it; an unanswered start said so"
    exit 0
fi

if [[ "${3:-}" == users ]]; then
    # Two users besides the one of the test (root): the program runs as the first, the second is the other
    # user of the machine. No accounts are needed for user ids.
    user=61001
    other=61002
    [[ "$(id -u)" == 0 && -n "${XJ5_OWN_VAR_TMP:-}" ]] || { echo "needs root and a /var/tmp of its own: not tested" >&2; exit 77; }
    setpriv --reuid="$user" --regid="$user" --clear-groups true 2>/dev/null \
        || { echo "setpriv cannot change the user: not tested" >&2; exit 77; }
    chmod 711 "$home"
    user_home="$home/user"
    mkdir -m 700 "$user_home"
    # The display's cookie, for both users.
    x_authority="$home/xauthority"
    touch "$x_authority"
    [[ -n "${XAUTHORITY:-}" && -f "$XAUTHORITY" ]] && cp "$XAUTHORITY" "$x_authority"
    chmod 644 "$x_authority"
    chown "$user:$user" "$user_home"
    as_user() {
        local id="$1"
        shift
        setpriv --reuid="$id" --regid="$id" --clear-groups env PATH=/usr/bin:/bin HOME="$user_home" \
            XAUTHORITY="$x_authority" "$@"
    }
    # The program as the user's desktop session starts it, with the runtime folder given or without one: a
    # command of its own, so that its process is the program's.
    as_program_user() {
        program_as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups env PATH=/usr/bin:/bin
            HOME="$user_home" XAUTHORITY="$x_authority" XDG_RUNTIME_DIR="$1" "$program")
    }
    runtime="$user_home/runtime"
    as_user "$user" mkdir -m 700 "$runtime"
    lock_file=/var/tmp/juceAppLock_XJ5-Edit

    # Another user (root) ran the program before and left the framework's lock file, mode 644: the user still
    # gets one copy, and the running copy hears the second start.
    install -m 644 /dev/null "$lock_file"
    what="after root's lock file"
    as_program_user "$runtime"
    start_program "${program_as_user[@]}"
    second_start_is_told "${program_as_user[@]}"
    close_and_await_end "$what"

    # Another user holds a lock on a lock file open to all and has made the user's folder of last resort in
    # /var/tmp, a folder or a link: the user's program starts, finds a place of its own and hears its second
    # start.
    rm -f "$lock_file"
    # (Started as a command of its own, so that its process is the holder's.)
    setpriv --reuid="$other" --regid="$other" --clear-groups /usr/bin/env PATH=/usr/bin:/bin python3 -c '
import fcntl, os, sys, time
lock = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o666)
os.fchmod(lock, 0o666)
fcntl.lockf(lock, fcntl.LOCK_EX)
print("held", flush=True)
time.sleep(3600)' "$lock_file" >"$home/held" &
    others+=($!)
    lock_held() { grep -q held "$home/held"; }
    await lock_held || { echo "the other user's lock was not taken" >&2; exit 1; }
    last_resort="/var/tmp/XJ5-Edit-$user"
    as_user "$other" mkdir -m 777 "$last_resort"
    what="another user's lock and folder"
    as_program_user ""
    start_program "${program_as_user[@]}"
    second_start_is_told "${program_as_user[@]}"
    # The squatting folder removed while the copy runs: the next start still finds it.
    rmdir "$last_resort"
    what="another user's folder removed"
    second_start_is_told "${program_as_user[@]}"
    close_and_await_end "$what"

    as_user "$other" mkdir -m 700 /var/tmp/other
    as_user "$other" ln -s /var/tmp/other "$last_resort"
    what="another user's link"
    as_program_user ""
    start_program "${program_as_user[@]}"
    second_start_is_told "${program_as_user[@]}"
    close_and_await_end "$what"

    # The other user's own copy runs beside the user's: one copy per user.
    other_home="$home/other"
    mkdir -m 700 "$other_home"
    chown "$other:$other" "$other_home"
    setpriv --reuid="$other" --regid="$other" --clear-groups env PATH=/usr/bin:/bin HOME="$other_home" \
        XAUTHORITY="$x_authority" XDG_RUNTIME_DIR= "$program" 2>>"$home/stderr" &
    other_pid=$!
    others+=($other_pid)
    other_window() { [[ -n "$(main_window_of "$other_pid")" ]]; }
    await other_window || { echo "the other user's copy did not start" >&2; exit 1; }
    what="beside the other user's copy"
    as_program_user "$runtime"
    start_program "${program_as_user[@]}"
    second_start_is_told "${program_as_user[@]}"
    close_and_await_end "$what"
    kill -TERM "$other_pid"
    wait "$other_pid" || { echo "the other user's copy ended with an error" >&2; exit 1; }
    check_silent "other users"
    echo "one copy per user, whatever another user left or held in /var/tmp"
    exit 0
fi

start_program
sleep 5
check_silent "at start"
second_start_is_told
close_and_await_end "after a second start"
[[ -f "$settings" ]] || { echo "the settings were not written" >&2; exit 1; }
check_silent "after a second start"
echo "started, stayed silent, refused a second copy that the running one told of, and quit with 0 on one close"
