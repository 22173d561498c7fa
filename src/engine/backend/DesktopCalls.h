#pragma once
#include <string>

// What the desktop does for the game outside its window, through SDL.
namespace Engine::DesktopCalls {

// Opens a link with the desktop's opener (SDL reaps its own helper process); false, with the
// system's reason in `error`, when it could not.
bool OpenUrl(const std::string& url, std::string& error);
// Puts text on the clipboard; false without a video subsystem or when SDL refuses.
bool SetClipboardText(const std::string& text);
// A message box of the desktop's own, without a window of the game (for a copy started from a
// menu that must stop before it opens one); false when there is no display to show it on.
bool ShowMessageBox(const std::string& title, const std::string& text);

}  // namespace Engine::DesktopCalls
