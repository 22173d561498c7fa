#include "dialogs/GlobalUI.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "platform/AdNetwork.h"

namespace Mivaro {

void GlobalUI::Setup(Engine::GameObject* transparentBlocker, Engine::GameObject* connectingBlocker) {
    _transparentBlocker = transparentBlocker;
    _connectingBlocker = connectingBlocker;
}

void GlobalUI::Awake() {
    // The last created instance wins.
    Engine::SceneSingleton<GlobalUI>::Replace(this);
    DisableBlocker();
    HideConnecting();
}

void GlobalUI::OnEnable() {
    // With the frame's input, before any Update: the screens never see the keys.
    if (Engine::Application* app = Engine::Application::Current()) {
        _inputApp = app;
        _inputListener = app->onInput.AddListener(this, [this] { HandleKeys(); });
    }
}

void GlobalUI::OnDisable() {
    if (_inputApp && Engine::Application::Current() == _inputApp) _inputApp->onInput.RemoveListener(_inputListener);
    _inputApp = nullptr;
    _inputListener = 0;
}

void GlobalUI::HandleKeys() {
    const bool connecting = ConnectingShown();
    if (!connecting && !BlockerShown()) return;
    // A full-screen ad over the indicator has the keys (Escape closes the ad, it keeps the wait).
    if (Platform::AdNetwork::Overlay()) return;
    for (const Engine::InputEvent& e : Engine::Input::Events()) {
        // Keys with Control or Alt stay the game's (quit, mute, full screen).
        if (e.type != Engine::InputEvent::Type::KeyDown || e.ctrl || e.alt || Engine::Input::KeyUsed(e.key)) continue;
        Engine::Input::UseKey(e.key);
        if (connecting && e.key == Engine::Key::Escape) Engine::Invoke(onConnectingCancelled);
    }
}

void GlobalUI::OnDestroy() {
    Engine::SceneSingleton<GlobalUI>::Unregister(this);
}

void GlobalUI::EnableBlocker() {
    if (Engine::GameObject* g = _transparentBlocker.Get()) g->SetActive(true);
}

void GlobalUI::DisableBlocker() {
    if (Engine::GameObject* g = _transparentBlocker.Get()) g->SetActive(false);
}

void GlobalUI::ShowConnecting() {
    if (Engine::GameObject* g = _connectingBlocker.Get()) g->SetActive(true);
}

void GlobalUI::HideConnecting() {
    if (Engine::GameObject* g = _connectingBlocker.Get()) g->SetActive(false);
}

bool GlobalUI::BlockerShown() const {
    const Engine::GameObject* g = _transparentBlocker.Get();
    // A blocker that is switched on under an inactive parent counts as not shown.
    return g && g->activeInHierarchy();
}

bool GlobalUI::ConnectingShown() const {
    const Engine::GameObject* g = _connectingBlocker.Get();
    return g && g->activeInHierarchy();
}

}  // namespace Mivaro
