#include <cmath>
#include <limits>
#include <string>

#include "content/UIFactory.h"
#include "content/dialogs/Dialogs.h"
#include "core/StringManager.h"
#include "dialogs/EmptyUI.h"
#include "dialogs/GlobalUI.h"
#include "engine/ui/Canvas.h"

namespace Content {

using namespace Engine;
using P = AnimationTrack::Property;

namespace {

constexpr int kSpinnerDots = 8;
constexpr float kSpinnerRadius = 70;
constexpr float kSpinnerTurnSeconds = 1.0f;

// A ring of dots fading from full to faint, turning once a second in steps of one dot.
GameObject* BuildSpinner(Transform* parent, const Place& place) {
    GameObject* spinner = UI::Node("Spinner", parent, place);
    constexpr float kPi = 3.14159265358979f;
    for (int i = 0; i < kSpinnerDots; ++i) {
        const float angle = 2 * kPi * float(i) / kSpinnerDots;
        GameObject* dot = UI::Node("Dot" + std::to_string(i), spinner->transform(),
                                   Place::Anchor(Anchor::CENTER)
                                       .At({kSpinnerRadius * std::sin(angle), kSpinnerRadius * std::cos(angle)})
                                       .Size({30, 30}));
        auto* image = dot->AddComponent<Image>();
        image->shape = Image::Shape::Circle;
        image->color = Color(1, 1, 1, 1.0f - 0.8f * float(i) / kSpinnerDots);
        image->raycastTarget = false;
    }
    // Stepped keys: the ring jumps a dot at a time, as such spinners do.
    AnimationCurve turn;
    for (int i = 0; i <= kSpinnerDots; ++i) {
        const float inf = std::numeric_limits<float>::infinity();
        turn.AddKey(Keyframe(float(i) / kSpinnerDots, 360.0f * float(i) / kSpinnerDots, inf, inf));
    }
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip clip;
    clip.length = kSpinnerTurnSeconds;
    clip.loop = true;
    clip.tracks.push_back(AnimationTrack::Float(P::RotationZ, turn));
    controller->AddLayer().AddState("Turn", std::move(clip));
    auto* animator = spinner->AddComponent<Animator>();
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    animator->SetController(controller);
    return spinner;
}

}  // namespace

GameObject* BuildGlobalUI(Transform* parent) {
    GameObject* g = UI::Fill("GlobalUI", parent);
    g->SetActive(false);
    // Over the scene's own UI, under the dialogs (a dialog shown meanwhile stays usable).
    auto* canvas = g->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = 50;

    GameObject* transparent = UI::Fill("TransparentBlocker", g->transform());
    transparent->AddComponent<Mivaro::EmptyUI>();

    GameObject* connecting = UI::Fill("ConnectingBlocker", g->transform());
    connecting->AddComponent<Image>()->color = Style::Palette::DIM;
    // The spinner and its caption on a dark rounded panel, readable over any screen.
    GameObject* panel = UI::Node("Panel", connecting->transform(), Place::Anchor(Anchor::CENTER).Size({400, 380}));
    UI::Panel(panel, Style::Space::PANEL_RADIUS, Color(Style::Palette::INK.r, Style::Palette::INK.g, Style::Palette::INK.b, 0.9f));
    BuildSpinner(panel->transform(), Place::Anchor(Anchor::CENTER).At({0, 45}).Size({200, 200}));
    UI::Label(UI::Node("Caption", panel->transform(), Place::Anchor(Anchor::CENTER).At({0, -115}).Size({360, 70})),
              TextKey{"ui_connecting"}, Style::Type::BODY, Style::Palette::WHITE);

    g->AddComponent<Mivaro::GlobalUI>()->Setup(transparent, connecting);
    g->SetActive(true);
    return g;
}

}  // namespace Content
