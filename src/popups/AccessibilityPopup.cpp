/*
 * Connects three switches to the stored game settings: Awake attaches the handlers, Refresh loads
 * the stored values when the popup initialises or shows, and a flip is written back at once. Large
 * text and reduced motion also go straight to the engine, while the music choice is only stored
 * here.
 */
#include "popups/AccessibilityPopup.h"

#include "core/GameSettings.h"
#include "engine/Accessibility.h"

namespace Pelloran {

using Mivaro::GameSettings;

void AccessibilityPopup::Awake() {
    auto bind = [this](const Engine::Ref<Engine::ToggleSlider>& ref, void (AccessibilityPopup::*handler)(bool)) {
        // A reference that yields null is skipped, so the popup works without that switch.
        if (auto* t = ref.Get()) t->onValueChanged.AddListener(this, [this, handler](bool on) { (this->*handler)(on); });
    };
    bind(largeTextToggle, &AccessibilityPopup::OnLargeTextChanged);
    bind(reducedMotionToggle, &AccessibilityPopup::OnReducedMotionChanged);
    bind(musicWhenHiddenToggle, &AccessibilityPopup::OnMusicWhenHiddenChanged);
    if (auto* b = closeButton.Get()) b->onClick.AddListener(this, [this] { Hide(true); });
}

void AccessibilityPopup::OnShowing(const Quarnell::PopupData&) { Refresh(); }

void AccessibilityPopup::Refresh() {
    GameSettings& s = GameSettings::Get();
    // The false keeps the change handlers quiet; otherwise loading a switch would write back the
    // setting just read.
    if (auto* t = largeTextToggle.Get()) t->Set(s.GetBool(GameSettings::LARGE_TEXT), false);
    if (auto* t = reducedMotionToggle.Get()) t->Set(s.GetBool(GameSettings::REDUCED_MOTION), false);
    if (auto* t = musicWhenHiddenToggle.Get()) t->Set(s.GetBool(GameSettings::MUSIC_WHEN_HIDDEN), false);
}

void AccessibilityPopup::OnLargeTextChanged(bool on) {
    GameSettings::Get().SetBool(GameSettings::LARGE_TEXT, on);
    Engine::Accessibility::SetLargeText(on);
}

void AccessibilityPopup::OnReducedMotionChanged(bool on) {
    GameSettings::Get().SetBool(GameSettings::REDUCED_MOTION, on);
    Engine::Accessibility::SetReducedMotion(on);
}

void AccessibilityPopup::OnMusicWhenHiddenChanged(bool on) { GameSettings::Get().SetBool(GameSettings::MUSIC_WHEN_HIDDEN, on); }

}  // namespace Pelloran
