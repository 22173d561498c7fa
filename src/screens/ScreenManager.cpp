/*
 * Moves between screens and decides who gets the back key and the focus keys. Public navigation
 * ends in the private Show(), which hides the current screen, records it on the back stack when
 * going forward, shows the next one and hands it the keyboard focus. Update() deals with the back
 * key first, then passes the frame's other unused keys to the current screen's focus.
 */
#include "screens/ScreenManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "screens/PopupManager.h"

namespace Quarnell {

std::string ScreenManager::CurrentScreenId() const {
    Screen* s = currentScreen.Get();
    return s ? s->id : std::string();
}

Screen* ScreenManager::GetScreen(const std::string& screenId) const {
    for (const auto& ref : screens)
        if (Screen* s = ref.Get(); s && s->id == screenId) return s;
    return nullptr;
}

void ScreenManager::Start() {
    backStack.clear();
    for (const auto& ref : screens) {
        Screen* s = ref.Get();
        if (!s) continue;
        s->canvasGroup();
        s->Initialize();
        s->gameObject()->SetActive(true);
        // An immediate hide leaves the object active with its canvas group invisible, so no screen
        // but the home screen shown below is visible at the start.
        s->Hide(false, true);
    }
    Show(homeScreenId, false, true);
}

void ScreenManager::Update() {
    if (Engine::Input::BackKeyDown() && !Engine::Input::KeyUsed(Engine::Key::Escape)) {
        // Marked as used before it is acted on, so HandleFocusKeys() in the same frame skips it.
        Engine::Input::UseKey(Engine::Key::Escape);
        OnBackKey();
    }
    HandleFocusKeys();
}

Engine::FocusGroup* ScreenManager::CurrentFocus() const {
    Screen* s = currentScreen.Get();
    return s ? s->Focus() : nullptr;
}

bool ScreenManager::FocusRingShown() const {
    const Engine::FocusGroup* focus = CurrentFocus();
    return focus && focus->RingShown();
}

void ScreenManager::HandleFocusKeys() {
    Engine::FocusGroup* focus = CurrentFocus();
    if (!focus) return;
    for (const Engine::InputEvent& e : Engine::Input::Events()) {
        // Typing goes to the wheel: the ring steps aside until Tab again.
        if (e.type == Engine::InputEvent::Type::Text ||
            (e.type == Engine::InputEvent::Type::KeyDown && e.key == Engine::Key::Backspace)) {
            focus->SetRingShown(false);
            continue;
        }
        if (e.type != Engine::InputEvent::Type::KeyDown || Engine::Input::KeyUsed(e.key)) continue;
        // A popup or dialog opened by the last key has the rest.
        if (PopupManager* popups = PopupManager::Instance(); popups && popups->TopPopup()) return;
        if (focus->HandleKey(e)) Engine::Input::UseKey(e.key);
    }
}

// The first taker wins: an open popup, even one that refuses to close, then the screen's own
// onBackKey, then the home screen's action, and only then the back stack.
void ScreenManager::OnBackKey() {
    if (PopupManager* popups = PopupManager::Instance(); popups && popups->CloseActivePopup()) return;
    if (Screen* current = currentScreen.Get(); current && current->onBackKey && current->onBackKey()) return;
    if (CurrentScreenId() == homeScreenId) {
        if (OnBackKeyAtHome)
            OnBackKeyAtHome();
        else if (Engine::Application* app = Engine::Application::Current())
            app->Quit();
        return;
    }
    Back();
}

void ScreenManager::Show(const std::string& screenId) {
    // Without this check the screen would be hidden and pushed on the back stack as its own
    // predecessor.
    if (screenId == CurrentScreenId()) return;
    Show(screenId, false, false);
}

void ScreenManager::Back() {
    if (backStack.empty()) return;
    // A copy, since pop_back() destroys the string that Show() still needs.
    std::string id = backStack.back();
    backStack.pop_back();
    Show(id, true, false);
}

// With [main, list, game], BackTo("list") drops game, then Back() pops list and shows it, leaving
// [main].
void ScreenManager::BackTo(const std::string& screenId) {
    while (!backStack.empty() && backStack.back() != screenId) backStack.pop_back();
    if (backStack.empty()) {
        Home();
        return;
    }
    Back();
}

void ScreenManager::Home() {
    if (CurrentScreenId() == homeScreenId) return;
    Show(homeScreenId, true, false);
    backStack.clear();
}

void ScreenManager::Show(const std::string& screenId, bool back, bool immediate) {
    Screen* next = GetScreen(screenId);
    if (!next) return;
    if (Screen* current = currentScreen.Get()) {
        const std::string from = current->id;
        current->Hide(back, immediate);
        // Going back pushes nothing, so the screen just left cannot be returned to with the back
        // key.
        if (!back) backStack.push_back(from);
        OnSwitchingScreens.Invoke(from, screenId);
    }
    // A keyboard player keeps a visible focus on the next screen.
    const bool ring = FocusRingShown();
    next->Show(back, immediate);
    // Changed only after the ring state was read from the old screen. Listeners of
    // OnSwitchingScreens therefore still find the old screen as current, those of OnShowingScreen
    // the new one.
    currentScreen = next;
    OnShowingScreen.Invoke(screenId);
    Engine::FocusGroup* focus = next->Focus();
    focus->Open();
    if (ring) focus->SetRingShown(true);
}

}  // namespace Quarnell
