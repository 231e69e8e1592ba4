#include "support/gui/TestWindow.h"

#include "support/gui/MessagePump.h"
#include "support/gui/XErrorHandling.h"

namespace TestGui
{
    namespace
    {
        // One lock object per process: it counts the windows that hold it, and the file lock underneath is
        // the process's.
        juce::InterProcessLock& DisplayLock()
        {
            static juce::InterProcessLock lock (
                "xj5-test-display-"
                + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).retainCharacters ("0123456789"));
            return lock;
        }
    } // namespace

    TestWindow::TestWindow (int width, int height) : m_holdingDisplay (DisplayLock())
    {
        IgnoreXErrors();
        setOpaque (true);
        setBounds (0, 0, width, height);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);

        // Keyboard focus needs the window to be mapped and focused by the window system.
        RunMessageLoopUntil ([this] { return isShowing(); });
        toFront (true);
        RunMessageLoopUntil ([this] { return getPeer() != nullptr && getPeer()->isFocused(); });
    }

    TestWindow::~TestWindow()
    {
        removeAllChildren();
        removeFromDesktop();
    }

    void TestWindow::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (0xFF1B1D21));
    }
} // namespace TestGui
