/* Prints the icon a window's WM_HINTS carries, the classic icon that window managers and
 * panels draw from a pixmap and a one-bit mask. xprop only names the pixmaps.
 *
 * usage: read_icon_hint WINDOW-ID   (decimal or 0x-hex; the display comes from DISPLAY)
 * Output: "WIDTH HEIGHT", then one line a row, one word a pixel: RRGGBB in hex where the
 * mask shows the pixel (or where there is no mask), "-" where it hides it. Exit status 1
 * and a message when the window has no icon pixmap. */
#include "window_arg.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>

/* The 8 bits of one colour channel of a pixel, from the channel's mask. */
static unsigned channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long top = mask >> shift;
    return (unsigned)(((pixel & mask) >> shift) * 255 / top);
}

int main(int argc, char** argv)
{
    Window window = 0;
    Display* display = openDisplayForWindowArgument(argc, argv, "read_icon_hint", &window);

    XWMHints* hints = XGetWMHints(display, window);
    if (!hints || !(hints->flags & IconPixmapHint) || hints->icon_pixmap == None) {
        fprintf(stderr, "read_icon_hint: the window has no icon pixmap in WM_HINTS\n");
        return 1;
    }
    const Pixmap mask = (hints->flags & IconMaskHint) ? hints->icon_mask : None;

    Window root;
    int x, y;
    unsigned width, height, border, depth;
    XGetGeometry(display, hints->icon_pixmap, &root, &x, &y, &width, &height, &border, &depth);
    XImage* colours = XGetImage(display, hints->icon_pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
    XImage* shape = mask != None ? XGetImage(display, mask, 0, 0, width, height, 1, XYPixmap) : NULL;
    if (!colours || (mask != None && !shape)) {
        fprintf(stderr, "read_icon_hint: cannot read the icon pixmaps\n");
        return 1;
    }

    /* A pixmap has no visual of its own; the icon is made for the screen's default one. */
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    printf("%u %u\n", width, height);
    for (unsigned row = 0; row < height; ++row) {
        for (unsigned column = 0; column < width; ++column) {
            if (column)
                putchar(' ');
            if (shape && !XGetPixel(shape, (int)column, (int)row)) {
                putchar('-');
                continue;
            }
            const unsigned long pixel = XGetPixel(colours, (int)column, (int)row);
            printf("%02x%02x%02x", channel(pixel, visual->red_mask), channel(pixel, visual->green_mask),
                   channel(pixel, visual->blue_mask));
        }
        putchar('\n');
    }
    XDestroyImage(colours);
    if (shape)
        XDestroyImage(shape);
    XFree(hints);
    XCloseDisplay(display);
    return 0;
}
