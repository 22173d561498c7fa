/* Starts a program and watches its windows on the X display: prints the program's pid, the
 * milliseconds until a window of it first shows drawn content (not one flat colour), the
 * milliseconds until the screen last changed within the watch time (-1 for both when nothing was
 * drawn), and "running", or "exited N" / "killed N" when the program ended during the watch. The
 * program keeps running.
 * usage: desktop_watch WATCH_MS PROGRAM [ARGS...]      (used by bench/desktop.sh) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

static int ignore_errors(Display *d, XErrorEvent *e) {
    (void)d;
    (void)e;
    return 0;
}

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

/* Windows there before the program started (a previous run's, not yet gone) do not count. */
static Window before[256];
static unsigned nbefore = 0;

static int old_window(Window w) {
    for (unsigned i = 0; i < nbefore; ++i)
        if (before[i] == w) return 1;
    return 0;
}

/* Samples rows of every new viewable top-level window of at least 100 x 100: a hash of what it
 * shows, and whether any window shows more than one colour. */
static uint64_t sample(Display *d, int *drawn) {
    Window root = DefaultRootWindow(d), parent, *kids = NULL;
    unsigned n = 0;
    uint64_t h = 1469598103934665603ull;
    *drawn = 0;
    if (!XQueryTree(d, root, &root, &parent, &kids, &n)) return h;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (old_window(kids[i])) continue;
        if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable || a.width < 100 || a.height < 100)
            continue;
        unsigned long first = 0;
        int have = 0, varied = 0;
        for (int r = 0; r < 24; ++r) {
            int y = (int)((r + 0.5) * a.height / 24);
            XImage *img = XGetImage(d, kids[i], 0, y, (unsigned)a.width, 1, AllPlanes, ZPixmap);
            if (!img) continue;
            for (int x = 0; x < a.width; x += 3) {
                unsigned long p = XGetPixel(img, x, 0);
                if (!have) first = p, have = 1;
                else if (p != first) varied = 1;
                h = (h ^ p) * 1099511628211ull;
            }
            XDestroyImage(img);
        }
        if (varied) *drawn = 1;
    }
    if (kids) XFree(kids);
    return h;
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: desktop_watch WATCH_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    double watch = atof(argv[1]);
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "desktop_watch: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    {
        Window root = DefaultRootWindow(d), parent, *kids = NULL;
        unsigned n = 0;
        if (XQueryTree(d, root, &root, &parent, &kids, &n)) {
            for (unsigned i = 0; i < n && nbefore < 256; ++i) before[nbefore++] = kids[i];
            if (kids) XFree(kids);
        }
    }
    double start = now_ms();
    pid_t pid = fork();
    if (pid < 0) {
        perror("desktop_watch: fork");
        return 1;
    }
    if (pid == 0) {
        dup2(2, 1); /* the caller reads only our line; the program must not hold that pipe open */
        execvp(argv[2], argv + 2);
        fprintf(stderr, "desktop_watch: cannot run %s: ", argv[2]);
        perror(NULL);
        _exit(127);
    }
    double first = -1, changed = -1;
    uint64_t last = 0;
    int status = 0, ended = 0;
    while (now_ms() - start < watch) {
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = 1;
        int drawn = 0;
        uint64_t h = sample(d, &drawn);
        double t = now_ms() - start;
        if (drawn && first < 0) first = t;
        if (first >= 0 && h != last) changed = t;
        last = h;
        usleep(1000);
    }
    if (ended && WIFEXITED(status)) printf("%d %.0f %.0f exited %d\n", (int)pid, first, changed, WEXITSTATUS(status));
    else if (ended) printf("%d %.0f %.0f killed %d\n", (int)pid, first, changed, WTERMSIG(status));
    else printf("%d %.0f %.0f running\n", (int)pid, first, changed);
    return 0;
}
