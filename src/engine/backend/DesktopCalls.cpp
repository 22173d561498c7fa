/*
 * Thin wrappers that turn SDL's zero-for-success results into true; only OpenUrl passes on SDL's
 * error text, leaving `error` untouched on success.
 */
#include "engine/backend/DesktopCalls.h"

#include <SDL.h>

namespace Engine::DesktopCalls {

bool OpenUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool ShowMessageBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0;
}

bool SetClipboardText(const std::string& text) {
    // SDL's clipboard belongs to its video subsystem, so that must be up first.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace Engine::DesktopCalls
