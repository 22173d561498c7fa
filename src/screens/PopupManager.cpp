#include "screens/PopupManager.h"

#include <algorithm>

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
    if (!popup) return;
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

void PopupManager::OnPopupHiding(Popup* popup) {
    for (auto it = activePopups.rbegin(); it != activePopups.rend(); ++it) {
        if (it->Get() == popup) {
            activePopups.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace Quarnell
