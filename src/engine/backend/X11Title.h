#pragma once
#include <string>

struct SDL_Window;

namespace Engine {

// SDL 2.26 on X11 leaves _NET_WM_NAME as the window was opened with and writes a UTF-8 title into
// WM_NAME as if it were Latin-1, so desktops show the old or a garbled name. This sets both
// properties itself: _NET_WM_NAME in UTF-8, WM_NAME in the title's Latin part. Nothing happens
// on other video drivers or when the game is built without X11.
void SetX11WindowTitle(SDL_Window* window, const std::string& utf8Title);

// The part of a title that legacy WM_NAME readers can show: what follows " — " when the title has
// a Latin name after its own, the title itself when it is ASCII, else empty.
std::string LatinTitle(const std::string& utf8Title);

}  // namespace Engine
