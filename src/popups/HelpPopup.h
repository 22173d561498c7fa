#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/Popup.h"

namespace Pelloran {

// The popup "help": how to play, one short page per subject (spelling, the hints and their
// prices, extra words and coins, the keys), each with a small picture of what it explains.
// ← and → (the buttons, or the arrow keys) turn the pages; Tab reaches the buttons; Close, Enter
// on it, or the back key closes the popup. It opens on its first page.
class HelpPopup : public Quarnell::Popup {
public:
    struct Page {
        Engine::Ref<Engine::GameObject> picture;
        std::string title;
        // With the hints' prices in it: {0} the multi hint's coins, {1} its letters, {2} the target hint's coins.
        std::string body;
    };
    std::vector<Page> pages;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> bodyText;
    Engine::Ref<Engine::Text> pageText;  // "1 / 4"
    Engine::Ref<Engine::Button> previousButton;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Button> closeButton;
    // The prices on the hints' picture.
    Engine::Ref<Engine::Text> multiHintPriceText;
    Engine::Ref<Engine::Text> targetHintPriceText;
    // The prices as the game's own, when no game controller says otherwise.
    int multiHintPrice = 50, multiHintLetters = 5, targetHintPrice = 25;

    void OnShowing(const Quarnell::PopupData& inData) override;
    // Shows page `index` (clamped to the pages there are).
    void ShowPage(int index);
    void Turn(int step) { ShowPage(_page + step); }
    int CurrentPage() const { return _page; }
    int PageCount() const { return int(pages.size()); }

protected:
    void Awake() override;
    void Update() override;

private:
    int _page = 0;
};

}  // namespace Pelloran
