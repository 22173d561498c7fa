/*
 * Carries the window's place from one run to the next and applies the player's settings for text
 * size, motion and music. Remember writes the record that PlaceFromSettings reads at a later
 * start, so the two must agree on its fields.
 */
#include "app/DesktopWindow.h"

#include "core/GameSettings.h"
#include "engine/Accessibility.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "engine/backend/SdlBackend.h"

namespace App {

using Mivaro::GameSettings;

void DesktopWindow::PlaceFromSettings(Engine::SdlOptions& options) {
    options.fitToDisplay = true;
    const auto saved = GameSettings::Get().GetWindow();
    if (!saved) return;
    options.restore = Engine::ScreenRect{saved->x.value_or(0), saved->y.value_or(0), saved->width, saved->height};
    // A position counts only when both coordinates were saved; the zeros filled in above merely
    // complete the rectangle.
    options.restorePositioned = saved->x.has_value() && saved->y.has_value();
    options.fullscreen = saved->fullscreen;
}

void DesktopWindow::Remember(const Engine::SdlBackend& backend) {
    const Engine::WindowPlace p = backend.WindowedPlace();
    // A window without a usable size must not replace the good record saved earlier.
    if (p.rect.width <= 0 || p.rect.height <= 0) return;
    GameSettings::Window w;
    w.width = p.rect.width;
    w.height = p.rect.height;
    if (p.positioned) {
        w.x = p.rect.x;
        w.y = p.rect.y;
    }
    w.fullscreen = backend.Fullscreen();
    GameSettings::Get().SetWindow(w);
}

void DesktopWindow::ApplyComforts() {
    GameSettings& s = GameSettings::Get();
    Engine::Accessibility::SetLargeText(s.GetBool(GameSettings::LARGE_TEXT));
    Engine::Accessibility::SetReducedMotion(s.GetBool(GameSettings::REDUCED_MOTION));
}

void DesktopWindow::FollowVisibility() {
    for (const Engine::InputEvent& e : Engine::Input::Events()) {
        if (e.type == Engine::InputEvent::Type::WindowHidden) {
            // The setting matters only on hiding. On return Holding() decides, so held music
            // resumes even if the setting has changed meanwhile.
            if (GameSettings::Get().GetBool(GameSettings::MUSIC_WHEN_HIDDEN)) continue;
            Engine::Audio::HoldLoops();
            Engine::Log::Info("window out of sight: the music holds");
        } else if (e.type == Engine::InputEvent::Type::WindowShown && Engine::Audio::Holding()) {
            Engine::Audio::ReleaseHeld();
            Engine::Log::Info("window back: the music goes on");
        }
    }
}

}  // namespace App
