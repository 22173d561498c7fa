/*
 * Takes the X11 display and window from SDL and replaces two title properties on them, with
 * LatinTitle choosing the text of the older one. In a build without X11 the setter does nothing,
 * while LatinTitle still works.
 */
#include "engine/backend/X11Title.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

namespace Engine {

std::string LatinTitle(const std::string& utf8Title) {
    auto ascii = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (ascii(utf8Title)) return utf8Title;
    const std::string dash = " \xE2\x80\x94 ";  // " — "
    // The last dash counts, so "É — A — B" gives "B"; a non-ASCII or empty tail gives an empty
    // string.
    const size_t at = utf8Title.rfind(dash);
    if (at != std::string::npos) {
        std::string latin = utf8Title.substr(at + dash.size());
        if (!latin.empty() && ascii(latin)) return latin;
    }
    return {};
}

void SetX11WindowTitle(SDL_Window* window, const std::string& utf8Title) {
#if defined(WI_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    if (!window) return;
    SDL_SysWMinfo info;
    // SDL reads the version to learn the struct's layout, so it must be filled in before the
    // query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, xwindow, netName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8Title.data()), int(utf8Title.size()));
    const std::string latin = LatinTitle(utf8Title);
    XChangeProperty(display, xwindow, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin.data()), int(latin.size()));
    // Xlib buffers requests; without the flush the new title could wait there.
    XFlush(display);
#else
    (void)window;
    (void)utf8Title;
#endif
}

}  // namespace Engine
