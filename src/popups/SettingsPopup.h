#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "screens/Popup.h"

namespace Pelloran {

// The settings popup: the music and sound switches (saved with the player's record and applied to
// both sound managers at once), the version line, the review button (the software centre's page
// through the store link), the privacy policy and the licence in the game's document viewer, and
// the support and other-apps links where the settings file sets them. The back key or the close
// button closes it.
class SettingsPopup : public Quarnell::Popup {
public:
    Engine::Ref<Engine::ToggleSlider> musicToggle;
    Engine::Ref<Engine::ToggleSlider> soundToggle;
    // The privacy policy: a document of the assets, shown in the game's document viewer.
    std::string privacyPolicyUrl = PRIVACY_DOCUMENT;
    static constexpr const char* PRIVACY_DOCUMENT = "Docs/privacy.txt";
    static constexpr const char* LICENCE_DOCUMENT = "Docs/LICENSE.txt";
    static constexpr const char* NOTICES_DOCUMENT = "Docs/THIRD_PARTY_NOTICES.txt";
    Engine::Ref<Engine::Button> privacyPolicyButton;
    Engine::Ref<Engine::Button> supportButton;
    Engine::Ref<Engine::Button> licenceButton;
    Engine::Ref<Engine::Button> ourAppsButton;
    Engine::Ref<Engine::Button> reviewButton;
    // Opens the comforts: larger text, reduced motion, music while minimised.
    Engine::Ref<Engine::Button> accessibilityButton;
    Engine::Ref<Engine::Button> closeButton;

    void SetAppVersionText(Engine::Text* text) { _appVersion = text; }
    const Engine::Text* AppVersionText() const { return _appVersion.Get(); }

    void Initialize() override { Refresh(); }
    void OnShowing(const Quarnell::PopupData& inData) override;

    // The mute key (Ctrl+M): with music or sounds on, both go off (the switches as they were are
    // kept for the next press); with both off, they come back as they were (both on when nothing
    // was kept). Through the switches' own path, so it is saved as they are; an open settings
    // popup shows it.
    static void ToggleMute();

    void OnMusicValueChanged(bool isOn);
    void OnSoundEffectsValueChanged(bool isOn);
    void OnPrivacyPolicyClicked();
    void OnOpenReview();
    void OnSupport();
    void OnOpenLicence();
    void OnOpenOurApps();
    void OnOpenAccessibility();

protected:
    void Awake() override;
    void Start() override;

private:
    // The switches from the player's record, without animation or notification; the version line.
    void Refresh();

    Engine::Ref<Engine::Text> _appVersion;
};

}  // namespace Pelloran
