/*
 * Tells whether a live window manager serves an SDL window's X display. The root window's check
 * property gives a window id, and that window must carry the same property naming itself; an empty
 * result means the question could not be put.
 */
#include "engine/backend/X11Desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace Engine {

#if defined(WI_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {
// The window a window property names, if it holds one.
std::optional<::Window> WindowProperty(Display* display, ::Window of, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) !=
        Success)
        return std::nullopt;
    std::optional<::Window> out;
    // Xlib returns format 32 items as longs, the width of ::Window, so the cast reads one whole
    // id.
    if (data && type == XA_WINDOW && format == 32 && items == 1) out = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return out;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace
#endif

std::optional<bool> X11WindowManagerRunning(SDL_Window* window) {
#if defined(WI_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    if (!window) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const auto wm = WindowProperty(display, DefaultRootWindow(display), check);
    if (!wm) return false;
    // A manager that went away leaves its window id behind: the live one names itself too.
    XSync(display, False);
    // Reading a stale id raises BadWindow, which Xlib's default handler answers by ending the
    // process. The sync before leaves earlier errors to the previous handler.
    auto* previous = XSetErrorHandler(IgnoreErrors);
    const auto self = WindowProperty(display, *wm, check);
    // Brings in any late error while it is still ignored.
    XSync(display, False);
    XSetErrorHandler(previous);
    return self && *self == *wm;
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace Engine
