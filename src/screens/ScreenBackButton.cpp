/*
 * Makes a button go back one screen and fades it as the home screen is left or reached. Start
 * connects the click to ScreenManager::Back and subscribes to its switch event, which then starts
 * the fades.
 */
#include "screens/ScreenBackButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "screens/ScreenManager.h"
#include "screens/UIAnimation.h"

namespace Quarnell {

void ScreenBackButton::Start() {
    if (auto* button = GetComponent<Engine::Button>()) {
        button->onClick.AddListener(this, [] {
            if (ScreenManager* m = ScreenManager::Instance()) m->Back();
        });
    }
    // Its own group: one added by a fade would go with the fade and show the button again.
    auto* group = GetComponent<Engine::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<Engine::CanvasGroup>();
    // The manager raises no switch event for its first screen, so the hidden state has to be set
    // here.
    group->alpha = 0;
    if (ScreenManager* m = ScreenManager::Instance()) {
        m->OnSwitchingScreens.AddListener(this, [this](const std::string& from, const std::string& to) {
            OnSwitchingScreens(from, to);
        });
    }
}

void ScreenBackButton::OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId) {
    ScreenManager* m = ScreenManager::Instance();
    if (!m) return;
    UIAnimation* fade = nullptr;
    // A switch between two screens other than home starts no fade, and the button keeps its alpha.
    if (toScreenId == m->HomeScreenId()) fade = UIAnimation::Alpha(gameObject(), 1, 0, fadeDuration);
    else if (fromScreenId == m->HomeScreenId()) fade = UIAnimation::Alpha(gameObject(), 0, 1, fadeDuration);
    if (!fade) return;
    fade->style = UIAnimation::Style::EaseOut;
    fade->startOnFirstFrame = true;
    fade->Play();
}

}  // namespace Quarnell
