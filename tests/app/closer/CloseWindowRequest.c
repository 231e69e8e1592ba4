/* Asks an X window to close as a window manager does when its close button is pressed: a WM_DELETE_WINDOW
   client message. The program test and the start-up benchmark close the program this way, whatever its
   skin draws in the title bar.

   A display without a window manager has no window-manager atoms, and the framework only looks them up
   when it starts: `--hold-atoms` creates them first and stays connected until it is killed (the server
   forgets its atoms when its last client leaves), so the program knows the message when it comes. */
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf (stderr, "usage: %s --hold-atoms | <window id>\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (NULL);
    if (display == NULL)
    {
        fprintf (stderr, "no display\n");
        return 1;
    }

    if (strcmp (argv[1], "--hold-atoms") == 0)
    {
        XInternAtom (display, "WM_PROTOCOLS", False);
        XInternAtom (display, "WM_DELETE_WINDOW", False);
        XSync (display, False);
        for (;;)
            pause();
    }

    Window window = (Window) strtoul (argv[1], NULL, 0);
    XEvent event;
    memset (&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;

    int sent = XSendEvent (display, window, False, NoEventMask, &event) != 0;
    XFlush (display);
    XCloseDisplay (display);
    return sent ? 0 : 1;
}
