#pragma once

#include <functional>

// The operating system's requests that the program end: SIGTERM (a session's end, a service manager), SIGHUP
// (its terminal gone) and SIGINT (Ctrl-C). On Linux the framework takes none of them as the system's quit
// request: the first two end the program at once, without its steps at exit, and Ctrl-C quits past the quit
// handshake. Here each becomes one quit request on the message thread, so that the quit goes as a close does,
// refusal included. The handler only notes the signal in a pipe, all that a signal handler may safely do; the
// message loop reads the pipe.
class QuitSignals
{
public:
    // Takes the three signals (one at a time). They stay taken after it is gone, for the rest of the process:
    // the program is then finishing its exit, and a second SIGTERM (a session's end and a service manager,
    // `kill` twice) ends nothing early. A program started from here (exec) gets the default handling.
    explicit QuitSignals (std::function<void()> quitRequested);
    ~QuitSignals();

    // False when the pipe could not be made: the signals keep their handling.
    bool IsTaken() const { return m_noteRead >= 0; }

private:
    void TakeNotes();

    std::function<void()> m_quitRequested;
    int m_noteRead = -1;
    int m_noteWrite = -1;
};
