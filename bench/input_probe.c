/* Input latency probe: sends key presses to the game's window and times each one until the
 * screen shows its answer. Between presses it leaves the game alone for a while, so every
 * press finds the game idle, the way a player's key does.
 *
 * usage: input_probe WINDOW KEY X Y W H PRESSES
 * Sends KEY (an X key name, e.g. "v") PRESSES times to WINDOW (an id as xdotool prints it),
 * each as a press and a release, and waits until the rectangle X Y W H of the window changes.
 * Prints one latency in milliseconds a line, measured from the press to the first read of
 * the changed rectangle. The rectangle is read every 0.2 ms. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void sendKey(Display* d, Window w, KeyCode code, int type, long mask)
{
    XKeyEvent e;
    memset(&e, 0, sizeof e);
    e.type = type;
    e.display = d;
    e.window = w;
    e.root = DefaultRootWindow(d);
    e.subwindow = None;
    e.time = CurrentTime;
    e.x = e.y = e.x_root = e.y_root = 1;
    e.same_screen = True;
    e.keycode = code;
    XSendEvent(d, w, True, mask, (XEvent*)&e);
}

/* The rectangle's pixels, packed; the caller frees them. */
static unsigned long* readRect(Display* d, Window w, int x, int y, int width, int height)
{
    XImage* img = XGetImage(d, w, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!img)
        return NULL;
    unsigned long* pixels = malloc(sizeof *pixels * (size_t)(width * height));
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            pixels[j * width + i] = XGetPixel(img, i, j);
    XDestroyImage(img);
    return pixels;
}

int main(int argc, char** argv)
{
    if (argc < 8) {
        fprintf(stderr, "usage: input_probe WINDOW KEY X Y W H PRESSES\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const int x = atoi(argv[3]), y = atoi(argv[4]), w = atoi(argv[5]), h = atoi(argv[6]);
    const int presses = atoi(argv[7]);
    const size_t bytes = sizeof(unsigned long) * (size_t)(w * h);

    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "input_probe: no display\n");
        return 2;
    }
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(argv[2]));
    if (!code) {
        fprintf(stderr, "input_probe: no key %s\n", argv[2]);
        return 2;
    }
    srand(1);
    for (int n = 0; n < presses; ++n) {
        /* Long enough for the game to have gone back to sleep. The rectangle is read again
         * after it: a display may show an answer in more than one step. */
        usleep(150000 + (useconds_t)(rand() % 150000));
        unsigned long* before = readRect(d, window, x, y, w, h);
        if (!before)
            break;
        const double sent = nowMs();
        sendKey(d, window, code, KeyPress, KeyPressMask);
        sendKey(d, window, code, KeyRelease, KeyReleaseMask);
        XFlush(d);
        unsigned long* after = NULL;
        for (;;) {
            after = readRect(d, window, x, y, w, h);
            if (!after || memcmp(after, before, bytes) != 0)
                break;
            free(after);
            if (nowMs() - sent > 5000) {
                fprintf(stderr, "input_probe: press %d not answered within 5 s\n", n + 1);
                return 1;
            }
            usleep(200);
        }
        free(before);
        if (!after) {
            fprintf(stderr, "input_probe: cannot read the window\n");
            return 1;
        }
        printf("%.2f\n", nowMs() - sent);
        free(after);
    }
    XCloseDisplay(d);
    return 0;
}
