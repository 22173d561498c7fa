/*
 * Reads, changes and shows the music and sound switches, and opens the documents and links behind
 * the other buttons. IsOn and SetOn are the way to the switches: through the scene's sound player
 * when there is one, otherwise straight through the saved settings. Refresh copies that state into
 * the toggles, while a toggle the player moves reaches SetOn through its listener.
 */
#include "popups/SettingsPopup.h"

#include "audio/MivaroSoundManager.h"
#include "audio/SoundManager.h"
#include "core/AppVersion.h"
#include "core/Constants.h"
#include "core/PlatformUtil.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "dialogs/WebViewDialog.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/OsBridge.h"
#include "screens/PopupManager.h"

namespace Pelloran {

namespace {

// The saved settings answer when the scene has no sound player. A type other than Music is treated
// as sound effects.
bool IsOn(Quarnell::SoundType type) {
    if (auto* m = Quarnell::SoundManager::Instance())
        return type == Quarnell::SoundType::Music ? m->IsMusicOn() : m->IsSoundEffectsOn();
    const auto& s = Mivaro::UserData::Instance().setting;
    return type == Quarnell::SoundType::Music ? s.enable_bgm : s.enable_se;
}

// Through the scene's sound player, which saves the switch and starts or stops its sounds; then
// the music manager follows the saved switches: its mixer, and its piece stopped or resumed.
void SetOn(Quarnell::SoundType type, bool isOn) {
    if (auto* m = Quarnell::SoundManager::Instance()) {
        m->SetSoundTypeOnOff(type, isOn);
    } else {
        // Without a sound player nothing else would store the switch, so it is written and queued
        // for saving here.
        auto& s = Mivaro::UserData::Instance().setting;
        (type == Quarnell::SoundType::Music ? s.enable_bgm : s.enable_se) = isOn;
        Mivaro::UserData::Instance().SaveInBackground();
    }
    // Has to come after the switch is stored: called earlier, the music manager would follow the
    // old value.
    if (auto* music = Mivaro::SoundManager::Existing()) music->FollowSwitches();
}

// An empty url means the link is not configured: it is logged as a warning and nothing opens. The
// second argument only names the link in that message.
void Open(const std::string& url, const char* what) {
    if (url.empty()) {
        Engine::Log::Warning(std::string("settings: no ") + what + " link in the settings file");
        return;
    }
    Platform::OsBridge::OpenUrl(url);
}

}  // namespace

void SettingsPopup::Awake() {
    // The handler is captured by value because the parameter is gone by the time a click comes. A
    // button the template leaves unset is skipped.
    auto bind = [this](const Engine::Ref<Engine::Button>& ref, void (SettingsPopup::*handler)()) {
        if (auto* b = ref.Get()) b->onClick.AddListener(this, [this, handler] { (this->*handler)(); });
    };
    bind(privacyPolicyButton, &SettingsPopup::OnPrivacyPolicyClicked);
    bind(supportButton, &SettingsPopup::OnSupport);
    bind(licenceButton, &SettingsPopup::OnOpenLicence);
    bind(ourAppsButton, &SettingsPopup::OnOpenOurApps);
    bind(reviewButton, &SettingsPopup::OnOpenReview);
    bind(accessibilityButton, &SettingsPopup::OnOpenAccessibility);
    if (auto* b = closeButton.Get()) b->onClick.AddListener(this, [this] { Hide(true); });
    if (auto* t = musicToggle.Get()) t->onValueChanged.AddListener(this, [this](bool on) { OnMusicValueChanged(on); });
    if (auto* t = soundToggle.Get()) t->onValueChanged.AddListener(this, [this](bool on) { OnSoundEffectsValueChanged(on); });
}

void SettingsPopup::Start() { Refresh(); }

void SettingsPopup::OnShowing(const Quarnell::PopupData&) { Refresh(); }

void SettingsPopup::Refresh() {
    // Passing false keeps onValueChanged quiet. With a notification, each refresh would run back
    // through SetOn and save the switches again.
    if (auto* t = musicToggle.Get()) t->Set(IsOn(Quarnell::SoundType::Music), false);
    if (auto* t = soundToggle.Get()) t->Set(IsOn(Quarnell::SoundType::SoundEffect), false);
    if (auto* t = _appVersion.Get())
        t->text = Mivaro::StringManager::FindAndReplace("ui_setting_version", Mivaro::AppVersion());
}

void SettingsPopup::ToggleMute() {
    // What the switches were before the last mute, while this run lasts.
    static bool s_music = true, s_sound = true;
    // Both switches are read before either is changed, so the pair kept below is the state from
    // before the mute.
    const bool music = IsOn(Quarnell::SoundType::Music), sound = IsOn(Quarnell::SoundType::SoundEffect);
    if (music || sound) {
        // With music on and sound off, true and false are kept: this press silences both, and the
        // next one brings back the music alone.
        s_music = music;
        s_sound = sound;
        SetOn(Quarnell::SoundType::Music, false);
        SetOn(Quarnell::SoundType::SoundEffect, false);
    } else {
        SetOn(Quarnell::SoundType::Music, s_music);
        SetOn(Quarnell::SoundType::SoundEffect, s_sound);
    }
    // The switches changed without the toggles being touched, so a popup that is found has to read
    // them again.
    if (auto* popup = Engine::FindObjectOfType<SettingsPopup>(true)) popup->Refresh();
}

void SettingsPopup::OnMusicValueChanged(bool isOn) { SetOn(Quarnell::SoundType::Music, isOn); }
void SettingsPopup::OnSoundEffectsValueChanged(bool isOn) { SetOn(Quarnell::SoundType::SoundEffect, isOn); }
// The privacy policy and the licence are documents shipped with the game, shown in its own viewer
// rather than a browser (a desktop game needs no web page for them).
void SettingsPopup::OnPrivacyPolicyClicked() {
    // A false result is only logged; there is no fallback to a browser.
    if (!Mivaro::WebViewDialog::Open("ui_settings_privacy", {privacyPolicyUrl}))
        Engine::Log::Error("settings: the privacy policy " + privacyPolicyUrl + " cannot be shown");
}
void SettingsPopup::OnSupport() { Open(Mivaro::Constants::Url::SUPPORT(), "support"); }
void SettingsPopup::OnOpenLicence() {
    if (!Mivaro::WebViewDialog::Open("ui_settings_licence", {LICENCE_DOCUMENT, NOTICES_DOCUMENT}))
        Engine::Log::Error("settings: the licence cannot be shown");
}
void SettingsPopup::OnOpenOurApps() { Open(Mivaro::Constants::Url::OUR_APPS(), "other apps"); }

void SettingsPopup::OnOpenAccessibility() {
    if (auto* popups = Quarnell::PopupManager::Instance()) popups->Show(Mivaro::PopupId::Accessibility);
}

void SettingsPopup::OnOpenReview() {
    // Caught here so that a store page that fails to open ends in the log and does not throw out
    // of the button's click event.
    try {
        Mivaro::PlatformUtil::OpenStore();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("settings: the store page could not be opened: ") + e.what());
    }
}

}  // namespace Pelloran
