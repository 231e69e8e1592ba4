#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The desktop's own file chooser where one is installed: zenity, or kdialog on a KDE desktop or where zenity is
// missing. It runs as a helper program while the program's windows take no input (a modal state, as the
// framework's own chooser holds), the program's working folder stays as it was, and a save asks before a file
// is overwritten with either helper. A quit of the program meanwhile ends the chooser as cancelled.
class HelperFileChooser
{
public:
    enum class MODE
    {
        open,
        save,
        folder
    };

    // The chooser program to run; none when neither is installed (the framework's own chooser is used then).
    static juce::File FindProgram();

    // Asks with `program` (zenity or kdialog) for a file or folder; `start` is the folder to open in, or for a
    // save the proposed file. `patterns` is a wildcard list such as "*.syx;*.dat". False when the user cancelled
    // or the chooser could not be run.
    static bool Choose (const juce::File& program,
                        MODE mode,
                        const juce::String& title,
                        const juce::File& start,
                        const juce::String& patterns,
                        juce::File& result);
};
