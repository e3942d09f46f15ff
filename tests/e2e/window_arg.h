/* What the small X tools of the end-to-end tests share: a window id from the command line
 * and the display from DISPLAY. Both end the tool with a message when they are not there. */
#pragma once

#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>

/* Exits with status 2 on a bad command line and 1 when the display cannot be opened. */
static Display* openDisplayForWindowArgument(int argc, char** argv, const char* tool, Window* window)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
        exit(2);
    }
    char* end = NULL;
    *window = (Window)strtoul(argv[1], &end, 0);
    if (!end || *end != '\0' || *window == 0) {
        fprintf(stderr, "%s: not a window id: %s\n", tool, argv[1]);
        exit(2);
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: cannot open display\n", tool);
        exit(1);
    }
    return display;
}
