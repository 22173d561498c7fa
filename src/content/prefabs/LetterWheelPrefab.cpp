#include "content/Content.h"
#include "content/UIFactory.h"
#include "content/prefabs/Prefabs.h"
#include "puzzle_ui/UILine.h"

namespace Content {

using namespace Engine;

Pelloran::LetterWheel* BuildLetterWheel(Transform* parent) {
    GameObject* root = UI::Node("LetterWheel", parent, Place::Anchor(Anchor::CENTER).Size({520, 520}));

    // The disc behind the letters; also what a press on the wheel lands on.
    const float disc = Style::Space::WHEEL_DIAMETER;
    auto* discImage = UI::Node("WheelDisc", root->transform(), Place::Anchor(Anchor::CENTER).Size({disc, disc}))
                          ->AddComponent<Image>();
    discImage->shape = Image::Shape::Circle;
    discImage->color = Style::Palette::PANEL;
    discImage->shadow.enabled = true;

    auto* line = UI::Fill("UILine", root->transform())->AddComponent<Pelloran::UILine>();
    line->thickness = Style::Space::LINE_WIDTH * 0.5f;  // the line reaches this far each side
    line->lineRoundness = 12;
    // Straight between the chosen letters (a smoothed curve bows out over letters not chosen),
    // round at every join; only the tail to the finger bends.
    line->cubicSpline = false;
    line->cubicSplinePoints = 40;
    line->color = Style::Palette::TASK;
    line->raycastTarget = false;

    auto* wheel = root->AddComponent<Pelloran::LetterWheel>();
    wheel->uiLine = line;
    wheel->letterUIPrefab = LetterPrefab();
    wheel->selectThreshold = 90.0f;
    wheel->lineFollowsFinger = true;
    wheel->tailCurveSamples = 8;
    wheel->normalTextColor = Style::Palette::INK;
    wheel->selectedTextColor = Style::Palette::WHITE;
    // Fewer letters get bigger bubbles on a smaller circle. Neighbours stay apart by more than
    // twice the hit radius (so one touch never takes two letters) and every bubble stays on the
    // disc.
    wheel->scaleInfos = {
        {3, 1.20f, 440.0f},
        {4, 1.10f, 480.0f},
        {5, 1.00f, 520.0f},
        {6, 0.90f, 540.0f},
        {7, 0.85f, 560.0f},
    };
    return wheel;
}

}  // namespace Content
