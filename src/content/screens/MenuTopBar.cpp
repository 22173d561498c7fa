/*
 * Lays a bar along the top of `parent`, with a back button at its left and two centred captions.
 * The captions start empty, and pointers to them and the button go to `ui`, which must be
 * non-null. A press goes to the screen manager's Back(), not through `ui`.
 */
#include "content/UIFactory.h"
#include "content/screens/Screens.h"
#include "core/StringManager.h"
#include "engine/ui/Canvas.h"
#include "screens/ScreenManager.h"

namespace Content {

using namespace Engine;

void BuildMenuTopBar(Transform* parent, Pelloran::UIController* ui) {
    GameObject* bar = UI::Node("MenuTopBar", parent,
                               Place::Span(Anchor::TOP_LEFT, Anchor::TOP_RIGHT).Size({0, Style::Space::TOP_BAR_HEIGHT}).Pivot(Anchor::TOP));
    Transform* b = bar->transform();
    LabelledButton back = UI::Button("BackButton", b, Place::Anchor(Anchor::LEFT).At({90, 0}).Size({120, 120}),
                                     TextKey{"ui_back"}, ButtonLook::OnWhite(Style::Type::BACK_ARROW));
    UI::ClickSound(back.button);
    back.button->onClick.AddListener(back.button, [] {
        // Looked up at each press, so a press while there is no manager does nothing.
        if (auto* m = Quarnell::ScreenManager::Instance()) m->Back();
    });
    // Its own group, so its fades never reach the captions beside it.
    back.button->gameObject()->AddComponent<CanvasGroup>();
    ui->topBarBackButton = back.button->gameObject();
    ui->SetBackButton(back.button);

    // The level list's heading: the area's name over the task's.
    ui->topBarPackText = UI::Label(UI::Node("PackCaption", b, Place::Anchor(Anchor::CENTER).At({0, 28}).Size({760, 60})), "",
                                   Style::Type::BODY, Style::Pairs::TOP_BAR_CAPTION.text);
    // Centred at -42 and 80 high, it spans -82 to -2 and just meets the caption above, which spans
    // -2 to 58.
    Text* task = UI::Label(UI::Node("CategoryCaption", b, Place::Anchor(Anchor::CENTER).At({0, -42}).Size({760, 80})), "",
                           Style::Type::SUBTITLE, Style::Pairs::TOP_BAR_CAPTION.text);
    task->fontStyle = FontStyle::Bold;
    ui->topBarCategoryText = task;
}

}  // namespace Content
