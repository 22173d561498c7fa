/*
 * Fills a screen with a centred panel holding one heading, and puts a back button in the top-left
 * corner; `titleKey` goes through the string table, so callers pass a key, not the text.
 */
#include "content/UIFactory.h"
#include "content/screens/Screens.h"
#include "core/StringManager.h"
#include "screens/ScreenBackButton.h"

namespace Content {

using namespace Engine;

void BuildTitledScreen(Quarnell::Screen* screen, const char* titleKey) {
    Transform* t = screen->transform();
    GameObject* panel = UI::Node("Panel", t, Place::Anchor(Anchor::CENTER).Size({860, 600}));
    UI::Panel(panel);
    UI::Label(UI::Node("Title", panel->transform(), Place::Anchor(Anchor::CENTER).Size({780, 120})),
              Mivaro::StringManager::Find(titleKey), Style::Type::SCREEN_TITLE);
    LabelledButton back = UI::Button("BackButton", t, Place::Anchor(Anchor::TOP_LEFT).At({100, -70}).Size({130, 120}),
                                     Mivaro::StringManager::Find("ui_back"), ButtonLook::OnWhite(Style::Type::SYMBOL));
    // The button gets no click listener here, just this component with its fade time.
    back.button->gameObject()->AddComponent<Quarnell::ScreenBackButton>()->fadeDuration = 0.3f;
}

}  // namespace Content
