#pragma once
#include <string>

#include "engine/Math.h"

// What scripted play sees of the running game. Script coordinates are reference units with the
// origin at the top left, like the screen (the canvas's y grows upward).
namespace App {

// Reference coordinates to window pixels.
Engine::Vector2 ReferenceToWindow(Engine::Vector2 reference);
// The centre, in reference coordinates, of the visible, interactable button named `name`.
bool FindButtonCentre(const std::string& name, Engine::Vector2& centre);
// The game's state as one JSON line: screen, popups, dialogs (top last: kind, title, body, button
// names), the connecting indicator and blocker flags, pressable buttons, coins, position on the
// island, the level (words, found words, cells, completion), extra words, the daily puzzle (date,
// level, solved, streak, calendar), the wheel letters and the ads (the network's mode, the banner
// and its ad, the full-screen ad with its seconds left) and the menus (app/MenuState.h).
std::string DescribeState();

// Scripted play's way to open dialogs: "ok KEY", "okcancel KEY" or "review"; "" when opened.
std::string ShowDialog(const std::string& kind, const std::string& key);
// Asks the ad facade for an ad: "interstitial" or "video"; "" when asked.
std::string ShowAd(const std::string& kind);
// Shows or hides the connecting indicator; "" when done.
std::string SetConnecting(bool on);

}  // namespace App
