#pragma once
#include <string>

namespace Mivaro {
class MessageBox;
}

namespace Content {

// Escape on the home screen: a message box asks before the game quits (OK quits, Cancel and the
// back key stay). Without a dialog host the game quits at once. Returns the box, or none.
Mivaro::MessageBox* AskToQuit();

// The window's title: the game's name in the UI language and in Latin letters
// ("ワードアイランド — Word Island"), the Latin name alone when the two are one (an English UI) or
// the string table has no name.
std::string WindowTitle(const std::string& localName);
// The same for the loaded string table.
std::string WindowTitle();

}  // namespace Content
