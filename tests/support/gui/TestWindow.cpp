#include "support/gui/TestWindow.h"

#include "support/gui/MessagePump.h"
#include "support/gui/XlibCalls.h"

namespace TestGui
{
    TestWindow::TestWindow (int width, int height)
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
