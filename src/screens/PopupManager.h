#pragma once
#include <string>
#include <vector>

#include "core/PopupId.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "screens/Popup.h"
#include "screens/SingletonComponent.h"

namespace Quarnell {

// Opens popups by id with input data and a close callback; the device back key closes the most
// recent one (through the ScreenManager). On creation it calls Initialize() on every registered
// popup, so a scene builder creates its object inactive, fills `popupInfos`, then activates it.
class PopupManager : public SingletonComponent<PopupManager> {
public:
    struct PopupInfo {
        std::string popupId;
        Engine::Ref<Popup> popup;
    };

    std::vector<PopupInfo> popupInfos;
    std::vector<Engine::Ref<Popup>> activePopups;  // most recent last

    // The popup registered under `id` (the first entry), or nullptr.
    Popup* GetPopup(const std::string& id) const;
    Popup* GetPopup(Mivaro::PopupId id) const { return GetPopup(Mivaro::PopupIdString(id)); }
    // The game's popup of that id as its own type, or nullptr.
    template <class T>
    T* Get(Mivaro::PopupId id) const {
        return dynamic_cast<T*>(GetPopup(id));
    }

    // Opens the popup registered under `id`. An id no popup is registered under is refused with
    // a log line naming it.
    void Show(const std::string& id) { Show(id, {}, nullptr); }
    void Show(const std::string& id, const PopupData& inData) { Show(id, inData, nullptr); }
    void Show(const std::string& id, const PopupData& inData, Popup::PopupClosed popupClosed);
    void Show(Mivaro::PopupId id, const PopupData& inData = {}, Popup::PopupClosed popupClosed = nullptr) {
        Show(Mivaro::PopupIdString(id), inData, std::move(popupClosed));
    }

    // The back key: false with no popup open; otherwise the most recent popup is closed as
    // cancelled when it allows it, and true either way (a popup that refuses swallows the key).
    bool CloseActivePopup();
    // Removes the last occurrence of `popup` from `activePopups`.
    void OnPopupHiding(Popup* popup);
    // The most recent open popup, or nullptr.
    Popup* TopPopup();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // While a popup is open the keys are its own: Enter presses its focused button, Tab and the
    // arrows move the focus, the rest does nothing. Escape stays the back key (ScreenManager).
    void HandleKeys();

    Engine::Application* _inputApp = nullptr;
    Engine::Event<>::ListenerId _inputListener = 0;
};

}  // namespace Quarnell
