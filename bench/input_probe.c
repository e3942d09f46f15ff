/* Input latency probe: sends input to the game's window and times each round until the
 * window shows its answer. Between rounds it leaves the game alone for a while, so every
 * round finds the game asleep, the way a player's input does.
 *
 * usage: input_probe WINDOW ROUNDS TIMEOUT_MS STEP [-- STEP ...]
 * STEP is X,Y,W,H ACTION...: a rectangle of the window and the input of one round, sent back
 * to back. An ACTION is an X key name ("v", "Right"), sent to WINDOW (an id as xdotool
 * prints it) as a press and a release, or @X,Y, the pointer moved to that pixel of the
 * window. Round n takes step n modulo the number of steps, so steps that undo each other
 * can take turns. The time of a round runs from its last action to the first read of the
 * rectangle that differs from before the round; the rectangle is read every 0.2 ms.
 * Prints one line a round: the milliseconds, or "none" when the rectangle did not change
 * within TIMEOUT_MS (the next round still starts from what the window shows then). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { MAX_STEPS = 8, MAX_ACTIONS = 32 };

typedef struct {
    KeyCode key; /* 0 for a pointer move */
    int x, y;
} Action;

typedef struct {
    int x, y, w, h;
    Action actions[MAX_ACTIONS];
    int count;
} Step;

static int xError = 0;

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* A window that goes away must end the probe with a message, not through Xlib's handler. */
static int noteError(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    xError = 1;
    return 0;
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

/* The rectangle's pixels, packed; the caller frees them. NULL when the window is gone. */
static unsigned long* readRect(Display* d, Window w, const Step* s)
{
    XImage* img = XGetImage(d, w, s->x, s->y, (unsigned)s->w, (unsigned)s->h, AllPlanes, ZPixmap);
    if (!img || xError) {
        if (img)
            XDestroyImage(img);
        return NULL;
    }
    unsigned long* pixels = malloc(sizeof *pixels * (size_t)(s->w * s->h));
    for (int j = 0; j < s->h; ++j)
        for (int i = 0; i < s->w; ++i)
            pixels[j * s->w + i] = XGetPixel(img, i, j);
    XDestroyImage(img);
    return pixels;
}

static int parseStep(Display* d, char** argv, int argc, Step* step)
{
    memset(step, 0, sizeof *step);
    if (argc < 2 || sscanf(argv[0], "%d,%d,%d,%d", &step->x, &step->y, &step->w, &step->h) != 4 ||
        step->w <= 0 || step->h <= 0) {
        fprintf(stderr, "input_probe: a step is X,Y,W,H and at least one action\n");
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        if (step->count == MAX_ACTIONS) {
            fprintf(stderr, "input_probe: more than %d actions in a step\n", MAX_ACTIONS);
            return 0;
        }
        Action* a = &step->actions[step->count++];
        if (argv[i][0] == '@') {
            if (sscanf(argv[i] + 1, "%d,%d", &a->x, &a->y) != 2) {
                fprintf(stderr, "input_probe: a pointer move is @X,Y, not %s\n", argv[i]);
                return 0;
            }
        } else {
            a->key = XKeysymToKeycode(d, XStringToKeysym(argv[i]));
            if (!a->key) {
                fprintf(stderr, "input_probe: no key %s\n", argv[i]);
                return 0;
            }
        }
    }
    return 1;
}

static void sendAction(Display* d, Window w, const Action* a)
{
    if (a->key) {
        sendKey(d, w, a->key, KeyPress, KeyPressMask);
        sendKey(d, w, a->key, KeyRelease, KeyReleaseMask);
    } else {
        XWarpPointer(d, None, w, 0, 0, 0, 0, a->x, a->y);
    }
    XFlush(d);
}

int main(int argc, char** argv)
{
    if (argc < 6) {
        fprintf(stderr,
                "usage: input_probe WINDOW ROUNDS TIMEOUT_MS X,Y,W,H ACTION... [-- X,Y,W,H ACTION...]\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const int rounds = atoi(argv[2]);
    const double timeout = atof(argv[3]);

    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "input_probe: no display\n");
        return 2;
    }
    XSetErrorHandler(noteError);

    Step steps[MAX_STEPS];
    int stepCount = 0;
    for (int first = 4; first < argc;) {
        int end = first;
        while (end < argc && strcmp(argv[end], "--") != 0)
            ++end;
        if (stepCount == MAX_STEPS || !parseStep(d, argv + first, end - first, &steps[stepCount]))
            return 2;
        ++stepCount;
        first = end + 1;
    }

    srand(1);
    for (int n = 0; n < rounds; ++n) {
        const Step* step = &steps[n % stepCount];
        const size_t bytes = sizeof(unsigned long) * (size_t)(step->w * step->h);
        /* Long enough for the game to have gone back to sleep. The rectangle is read after
         * it: a display may show an answer in more than one step. */
        usleep(150000 + (useconds_t)(rand() % 150000));
        unsigned long* before = readRect(d, window, step);
        if (!before) {
            fprintf(stderr, "input_probe: cannot read the window\n");
            return 1;
        }
        double sent = 0;
        for (int i = 0; i < step->count; ++i) {
            sent = nowMs();
            sendAction(d, window, &step->actions[i]);
        }
        double shown = -1;
        while (shown < 0 && nowMs() - sent <= timeout) {
            unsigned long* after = readRect(d, window, step);
            if (!after) {
                fprintf(stderr, "input_probe: cannot read the window\n");
                return 1;
            }
            if (memcmp(after, before, bytes) != 0)
                shown = nowMs() - sent;
            free(after);
            if (shown < 0)
                usleep(200);
        }
        free(before);
        if (shown < 0)
            printf("none\n");
        else
            printf("%.2f\n", shown);
        fflush(stdout);
    }
    XCloseDisplay(d);
    return 0;
}
