#pragma once

namespace TestGui
{
    // Without a window manager (bare Xvfb) the atoms that the framework sets on a new window do not exist,
    // and Xlib's default handler ends the process on the first such error. The program itself runs with
    // the framework's handler, which ignores them; tests that open windows install the same.
    void IgnoreXErrors();
} // namespace TestGui
