#pragma once
#include <optional>

struct SDL_Window;

namespace Engine {

// Whether a window manager runs on the window's X display (one that answers the desktop
// standard's check: a _NET_SUPPORTING_WM_CHECK window that names itself). Without one nobody
// carries out a full-screen request, so the backend does it itself. Nothing on other video
// drivers, or when the game is built without X11.
std::optional<bool> X11WindowManagerRunning(SDL_Window* window);

}  // namespace Engine
