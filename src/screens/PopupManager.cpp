/*
 * Keeps the open popups as a stack and routes keys to the top one. Show() looks the popup up by
 * id, pushes it and opens it; closing goes through Popup::Hide(), which reports back to
 * OnPopupHiding() to take the entry out. Both the back key and HandleKeys() act on the last live
 * entry.
 */
#include "screens/PopupManager.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/FocusGroup.h"

namespace Quarnell {

void PopupManager::Awake() {
    SetInstance();
    activePopups.clear();
    for (const PopupInfo& info : popupInfos)
        if (Popup* p = info.popup.Get()) p->Initialize();
}

Popup* PopupManager::GetPopup(const std::string& id) const {
    for (const PopupInfo& info : popupInfos)
        if (info.popupId == id) return info.popup.Get();
    return nullptr;
}

void PopupManager::Show(const std::string& id, const PopupData& inData, Popup::PopupClosed popupClosed) {
    Popup* popup = GetPopup(id);
    if (!popup) {
        Engine::Log::Error("no popup is declared under the id \"" + id + "\"");
        return;
    }
    // Pushed before the popup opens, so that one hiding itself from OnShowing() already has an
    // entry for OnPopupHiding() to remove.
    activePopups.emplace_back(popup);
    popup->Show(inData, std::move(popupClosed));
}

bool PopupManager::CloseActivePopup() {
    // Popups destroyed while open can no longer answer.
    std::erase_if(activePopups, [](const Engine::Ref<Popup>& p) { return !p; });
    if (activePopups.empty()) return false;
    Popup* top = activePopups.back().Get();
    if (top->canAndroidBackClosePopup) top->Hide(true, {});
    return true;
}

Popup* PopupManager::TopPopup() {
    std::erase_if(activePopups, [](const Engine::Ref<Popup>& p) { return !p; });
    return activePopups.empty() ? nullptr : activePopups.back().Get();
}

void PopupManager::OnEnable() {
    // With the frame's input, before any Update: the keys are taken before the screens see them.
    if (Engine::Application* app = Engine::Application::Current()) {
        _inputApp = app;
        _inputListener = app->onInput.AddListener(this, [this] { HandleKeys(); });
    }
}

void PopupManager::OnDisable() {
    // The listener is removed only while the application it was added to is still the current one;
    // otherwise the stored pointer is not followed.
    if (_inputApp && Engine::Application::Current() == _inputApp) _inputApp->onInput.RemoveListener(_inputListener);
    _inputApp = nullptr;
    _inputListener = 0;
}

void PopupManager::HandleKeys() {
    for (const Engine::InputEvent& e : Engine::Input::Events()) {
        // Escape stays unused here, so ScreenManager::Update() can still take it as the back key.
        if (e.type != Engine::InputEvent::Type::KeyDown || e.key == Engine::Key::Escape) continue;
        if (Engine::Input::KeyUsed(e.key)) continue;
        // Looked up per key: Enter may have closed the popup the last key went to.
        Popup* top = TopPopup();
        // Once the last popup has closed, the remaining keys of this frame are left to the
        // screens.
        if (!top) return;
        Engine::FocusGroup* focus = top->Focus();
        if (!focus || focus->HandleKey(e)) Engine::Input::UseKey(e.key);
    }
}

// Searches by pointer because the closing popup need not be last: Hide() runs the close callback
// first, and if A's callback opens B, the list is [A, B] when A is removed.
void PopupManager::OnPopupHiding(Popup* popup) {
    for (auto it = activePopups.rbegin(); it != activePopups.rend(); ++it) {
        if (it->Get() == popup) {
            activePopups.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace Quarnell
