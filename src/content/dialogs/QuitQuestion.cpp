/*
 * Asks before quitting through the dialog host, and joins the localised name and the Latin one
 * into the window's title.
 */
#include "content/dialogs/QuitQuestion.h"

#include "core/StringManager.h"
#include "dialogs/MessageBox.h"
#include "dialogs/RootCanvas.h"
#include "engine/Application.h"

namespace Content {

namespace {
constexpr const char* LATIN_NAME = "Word Island";
constexpr const char* NAME_KEY = "ui_title";

// Serves both as the box's OK callback and as the direct way out when there is no host; without a
// current application it does nothing.
void Quit() {
    if (Engine::Application* app = Engine::Application::Current()) app->Quit();
}
}  // namespace

Mivaro::MessageBox* AskToQuit() {
    Mivaro::RootCanvas* host = Mivaro::RootCanvas::Instance();
    if (!host) {
        Quit();
        return nullptr;
    }
    Mivaro::MessageBox* box = host->ShowDialogOkCancelWithKey("ui_quit_confirm_title", "ui_quit_confirm_body", Quit, nullptr);
    // The box comes up with its general OK label, so the wording for quitting is set afterwards,
    // provided a box was made.
    if (box) box->UpdateOkButtonText(Mivaro::StringManager::Find("ui_quit_confirm_ok"));
    return box;
}

std::string WindowTitle(const std::string& localName) {
    // A missing key reads as the key itself: no name to show.
    if (localName.empty() || localName == NAME_KEY || localName == LATIN_NAME) return LATIN_NAME;
    return localName + " — " + LATIN_NAME;
}

std::string WindowTitle() { return WindowTitle(Mivaro::StringManager::Find(NAME_KEY)); }

}  // namespace Content
