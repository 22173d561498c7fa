#include <memory>

#include "content/UIFactory.h"
#include "content/screens/Screens.h"
#include "puzzle/GameController.h"
#include "screens/ScreenManager.h"

namespace Content {

using namespace Engine;

void BuildLadderHomeButton(Quarnell::Screen* screen) {
    // Bottom left over the island's foreground, the record's twin on the right; it comes after the
    // daily panel in the screen's Tab order.
    Engine::Button* ladder =
        UI::Button("LadderButton", screen->transform(), Place::Anchor(Anchor::BOTTOM_LEFT).At({265, 110}).Size({450, 120}),
                   TextKey{"ui_ladder_button"}, ButtonLook{.fill = Style::Palette::LADDER})
            .button;
    UI::ClickSound(ladder);
    ladder->onClick.AddListener(ladder, [] {
        auto* gc = Pelloran::GameController::Instance();
        if (gc && gc->StartLadderLevel())
            if (auto* m = Quarnell::ScreenManager::Instance()) m->Show("game");
    });
    GameObject* button = ladder->gameObject();
    button->SetActive(false);

    // Shown once the ladder is open: each time the screen shows, and as it opens (the final
    // message comes while the home screen shows).
    Ref<GameObject> ref(button);
    auto listening = std::make_shared<bool>(false);
    auto refresh = [ref, listening] {
        auto* gc = Pelloran::GameController::Instance();
        GameObject* b = ref.Get();
        if (!gc || !b) return;
        b->SetActive(gc->LadderOpen());
        if (*listening) return;
        *listening = true;
        gc->onLadderOpened.AddListener(b, [ref] {
            auto* g = Pelloran::GameController::Instance();
            if (GameObject* shown = ref.Get(); shown && g) shown->SetActive(g->LadderOpen());
        });
    };
    refresh();
    screen->showTransition.onTransition.AddListener(screen, refresh);
}

}  // namespace Content
