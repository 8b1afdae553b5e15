/* Starts a program and reports how long after exec its window first shows a
 * picture: a window whose name begins with NAME is mapped and its pixels are
 * no longer all one colour. Polls the X server every POLL_US microseconds.
 * Prints the milliseconds on stdout, then ends the program.
 *
 *   first_frame_probe NAME TIMEOUT_S -- PROGRAM [ARGS...]
 *
 * Exit status: 0 when a frame was seen, 1 on timeout or error. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define POLL_US 2000

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static Window find_window(Display *d, Window w, const char *name) {
    char *title = NULL;
    if (XFetchName(d, w, &title) && title) {
        int match = strncmp(title, name, strlen(name)) == 0;
        XFree(title);
        if (match) return w;
    }
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) found = find_window(d, children[i], name);
        if (children) XFree(children);
    }
    return found;
}

static int shows_picture(Display *d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 2 || a.height < 2) return 0;
    XImage *image = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long first = XGetPixel(image, 0, 0);
    int varied = 0;
    /* A sparse grid is enough to tell a picture from a cleared window. */
    for (int y = 0; y < a.height && !varied; y += 7)
        for (int x = 0; x < a.width && !varied; x += 7)
            if (XGetPixel(image, x, y) != first) varied = 1;
    XDestroyImage(image);
    return varied;
}

static int ignore_errors(Display *d, XErrorEvent *e) {
    (void)d;
    (void)e;
    return 0;
}

int main(int argc, char **argv) {
    if (argc < 5 || strcmp(argv[3], "--") != 0) {
        fprintf(stderr, "usage: %s NAME TIMEOUT_S -- PROGRAM [ARGS...]\n", argv[0]);
        return 1;
    }
    const char *name = argv[1];
    const double timeout_ms = atof(argv[2]) * 1000.0;
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "first_frame_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors); /* the window may go while we look */
    const double start = now_ms();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    int seen = 0;
    while (!seen && now_ms() - start < timeout_ms) {
        Window w = find_window(d, DefaultRootWindow(d), name);
        if (w && shows_picture(d, w)) {
            printf("%.1f\n", now_ms() - start);
            seen = 1;
            break;
        }
        if (waitpid(child, NULL, WNOHANG) == child) break;
        struct timespec pause = {0, POLL_US * 1000L};
        nanosleep(&pause, NULL);
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(d);
    return seen ? 0 : 1;
}
