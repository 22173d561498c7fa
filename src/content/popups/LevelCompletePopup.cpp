/*
 * Builds the template of the stage result: a dim, a centred panel with the pack, level and
 * category lines, the task's progress bar with its prize coin, the score, the extra-words line and
 * one button. A helper makes the bar and fills the popup's bar and prize fields itself, while the
 * builder stores the slider it returns and the rest. Labels that depend on the stage start empty,
 * or at "0" for the score, until something writes through the stored pointers.
 */
#include <string>

#include "content/UIFactory.h"
#include "content/popups/Popups.h"
#include "core/StringManager.h"
#include "engine/ui/Slider.h"

namespace Content {

using namespace Engine;

namespace {

constexpr Vector2 PANEL_SIZE{860, 1080};
constexpr float BAR_WIDTH = 620, BAR_HEIGHT = 44;
constexpr float PRIZE_SIDE = 96, PRIZE_GAP = 24;
// The bar sits left of centre so that bar, gap and prize coin are centred together.
constexpr float BAR_X = -(PRIZE_GAP + PRIZE_SIDE) / 2;
// With these sizes BAR_X is -(24 + 96) / 2 = -60 and PRIZE_X is -60 + 310 + 24 + 48 = 322. The bar
// then spans -370 to 250 and the coin 274 to 370, so the group reaches equally far on both sides
// and stays inside the 860 panel.
constexpr float PRIZE_X = BAR_X + BAR_WIDTH / 2 + PRIZE_GAP + PRIZE_SIDE / 2;
constexpr float BAR_Y = -400;
// The empty part of the progress bar: secondary text at a quarter.
constexpr Color BAR_TRACK = Style::Palette::SECONDARY.WithAlpha(0.25f);

// The task's progress bar: a rounded track, its fill tinted by the task, the prize coin at its end.
Slider* ProgressBar(Transform* p, Pelloran::LevelCompletePopup* popup) {
    GameObject* g = UI::Node("ProgressSlider", p, Place::Anchor(Anchor::TOP).At({BAR_X, BAR_Y}).Size({BAR_WIDTH, BAR_HEIGHT}));
    Image* track = g->AddComponent<Image>();
    // Half the height, 22, makes the ends full half circles; the fill uses the same radius so that
    // its ends match the track's.
    track->SetRounded(BAR_HEIGHT / 2);
    track->color = BAR_TRACK;
    track->raycastTarget = false;
    GameObject* fill = UI::Fill("Fill", g->transform());
    Image* bar = fill->AddComponent<Image>();
    bar->SetRounded(BAR_HEIGHT / 2);
    bar->color = Style::Palette::TASK;
    bar->raycastTarget = false;
    auto* slider = g->AddComponent<Slider>();
    slider->fillImage = bar;
    // The bar only displays progress: it can't be dragged, and neither of its images takes
    // touches.
    slider->draggable = false;
    // The same image is held twice: the slider uses it as its fill, and the popup gets it directly
    // as well, apart from the slider.
    popup->categoryProgressBar = bar;

    // The coin is a child of the panel, not of the bar, so it has its own anchor and has to share
    // BAR_Y to stay level with the bar.
    GameObject* prize =
        UI::Node("CategoryCoinPrize", p, Place::Anchor(Anchor::TOP).At({PRIZE_X, BAR_Y}).Size({PRIZE_SIDE, PRIZE_SIDE}));
    UI::Coin(prize, 9)->raycastTarget = false;
    popup->categoryCoinPrizeIcon = prize->rectTransform();
    return slider;
}

}  // namespace

Pelloran::LevelCompletePopup* BuildLevelCompletePopup(Transform* parent) {
    GameObject* g = UI::Fill("level_complete", parent);
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::LevelCompletePopup>();
    // Closing with Android's back button is turned off, which leaves Next as the one button this
    // template offers.
    popup->canAndroidBackClosePopup = false;
    popup->animDuration = 0.35f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    UI::Fill("Dim", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;

    GameObject* panel = UI::Node("Panel", g->transform(), Place::Anchor(Anchor::CENTER).Size(PANEL_SIZE));
    popup->backgroundImage = UI::Panel(panel);
    popup->animContainer = panel->rectTransform();
    Transform* p = panel->transform();
    // Makes a named label on the panel. It captures the panel pointer by value and takes a plain
    // string, so a line with a text key gets its key afterwards through UI::Keyed.
    auto line = [p](const char* name, const Place& place, float size, Color color = Style::Palette::INK,
                    const std::string& text = "") { return UI::Label(UI::Node(name, p, place), text, size, color); };
    const Place top = Place::Anchor(Anchor::TOP);
    popup->packNameText = line("PackName", top.At({0, -80}).Size({780, 60}), Style::Type::BODY, Style::Palette::SECONDARY);
    popup->levelText = line("LevelText", top.At({0, -195}).Size({800, 150}), Style::Type::HEADLINE);
    popup->categoryText =
        line("Category", top.At({0, -315}).Size({800, 70}), Style::Type::CAPTION, Style::Palette::SECONDARY);
    popup->categoryProgressSlider = ProgressBar(p, popup);
    UI::Keyed(line("PointsCaption", top.At({0, -500}).Size({780, 60}), Style::Type::BODY, Style::Palette::SECONDARY),
              TextKey{"ui_score"});
    popup->gamePointsText = line("Points", top.At({0, -590}).Size({780, 110}), Style::Type::SCORE, Style::Pairs::SCORE.text, "0");

    // The extra-words line, with the coin its coins fly from beside the text: a line that is
    // not shown takes its coin with it.
    popup->extraWordsText = line("Extra", top.At({0, -720}).Size({700, 80}), Style::Type::BODY);
    // Placed from the centre of the 700 wide line, so -230 puts the coin's middle 120 in from the
    // line's left edge.
    GameObject* marker = UI::Node("ExtraWordsCoin", popup->extraWordsText->transform(),
                                  Place::Anchor(Anchor::CENTER).At({-230, 0}).Size({Style::Space::COIN_MARKER, Style::Space::COIN_MARKER}));
    UI::Coin(marker, 7)->raycastTarget = false;
    popup->extraWordsCoinMarker = marker->rectTransform();

    LabelledButton next = UI::Button("NextButton", p, Place::Anchor(Anchor::BOTTOM).At({0, 130}).Size({520, 150}), "",
                                     {.fill = Style::Palette::GO});
    UI::ClickSound(next.button);
    popup->nextButton = next.button;
    // The caption is left empty and its label kept beside the button, so that the wording can be
    // set later without searching the button's children.
    popup->nextLevelButtonText = next.label;
    return popup;
}

}  // namespace Content
