/* Asks a window to close the way a window manager's close box does: a WM_DELETE_WINDOW
 * message of the WM_PROTOCOLS kind. xdotool and wmctrl cannot send this without a
 * window manager running, and the test X server has none.
 *
 * usage: send_close WINDOW-ID   (decimal or 0x-hex; the display comes from DISPLAY) */
#include "window_arg.h"

#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv)
{
    Window window = 0;
    Display* display = openDisplayForWindowArgument(argc, argv, "send_close", &window);

    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;

    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    if (!sent) {
        fprintf(stderr, "send_close: the server refused the event\n");
        return 1;
    }
    return 0;
}
