/* Start-up probe: starts the game and reports how long it takes until its window is mapped
 * and until the first full frame is on the screen. Polls the X server every half millisecond
 * and reads single pixels, so the probe itself costs next to nothing.
 *
 * usage: frame_probe X Y R G B TIMEOUT_MS PROGRAM [ARGS...]
 * Waits until pixel (X, Y) of the window shows the colour R G B, moving the pointer into the
 * window once it is mapped (the game draws on its first event). Prints "mapped_ms frame_ms"
 * and then ends the game. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int ignoreErrors(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

/* The game's window once it is on the screen, known by its class: in a UTF-8 locale SDL 2
 * types the window's name in the locale's encoding, which XFetchName does not read. Only a
 * viewable one counts: on sdl12-compat a window of the same class comes and goes before the
 * one the game plays in is mapped. */
static Window findGame(Display* d, Window w)
{
    XClassHint hint = {NULL, NULL};
    if (XGetClassHint(d, w, &hint)) {
        int match = hint.res_class && strcmp(hint.res_class, "pairvane") == 0;
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
        XWindowAttributes a;
        if (match && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
            return w;
    }
    Window root, parent, *children = NULL;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = findGame(d, children[i]);
        if (children)
            XFree(children);
    }
    return found;
}

int main(int argc, char** argv)
{
    if (argc < 8) {
        fprintf(stderr, "usage: frame_probe X Y R G B TIMEOUT_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int x = atoi(argv[1]), y = atoi(argv[2]);
    const unsigned long want[3] = {strtoul(argv[3], 0, 10), strtoul(argv[4], 0, 10), strtoul(argv[5], 0, 10)};
    const double timeout = atof(argv[6]);

    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "frame_probe: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);

    const double start = nowMs();
    pid_t child = fork();
    if (child == 0) {
        /* The game's progress lines would mix with the probe's figures. */
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
            dup2(quiet, STDOUT_FILENO);
        execvp(argv[7], argv + 7);
        _exit(127);
    }

    double mapped = -1, frame = -1;
    Window game = 0;
    long seen[3] = {-1, -1, -1};
    while (nowMs() - start < timeout && frame < 0) {
        if (!game) {
            game = findGame(d, DefaultRootWindow(d));
            if (game) {
                mapped = nowMs() - start;
                XWarpPointer(d, None, game, 0, 0, 0, 0, 30, 30);
                XFlush(d);
            }
        } else {
            XImage* img = XGetImage(d, game, x, y, 1, 1, AllPlanes, ZPixmap);
            if (img) {
                unsigned long p = XGetPixel(img, 0, 0);
                unsigned long r = (p & img->red_mask) >> 16, g = (p & img->green_mask) >> 8,
                              b = p & img->blue_mask;
                seen[0] = (long)r;
                seen[1] = (long)g;
                seen[2] = (long)b;
                if (r == want[0] && g == want[1] && b == want[2])
                    frame = nowMs() - start;
                XDestroyImage(img);
            }
        }
        usleep(500);
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(d);
    if (frame < 0) {
        if (!game)
            fprintf(stderr, "frame_probe: no window within %.0f ms\n", timeout);
        else
            fprintf(stderr, "frame_probe: no frame within %.0f ms (the pixel showed %ld %ld %ld)\n", timeout,
                    seen[0], seen[1], seen[2]);
        return 1;
    }
    printf("%.1f %.1f\n", mapped, frame);
    return 0;
}
