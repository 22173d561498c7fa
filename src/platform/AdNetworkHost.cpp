#include "platform/AdNetworkHost.h"

#include <algorithm>
#include <limits>

#include "engine/Application.h"
#include "engine/FrameRequest.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/SceneSingleton.h"
#include "engine/Time.h"
#include "engine/ui/UISystem.h"
#include "platform/AdNetwork.h"

namespace Platform {

using Singleton = Engine::SceneSingleton<AdNetworkHost>;

AdNetworkHost* AdNetworkHost::Existing() { return Singleton::Registered(); }

AdNetworkHost* AdNetworkHost::Ensure() {
    return Singleton::RegisteredOr([]() -> AdNetworkHost* {
        Engine::GameObject* root = Engine::GameObject::Create("AdNetwork");
        Engine::DontDestroyOnLoad(root);
        auto* host = root->AddComponent<AdNetworkHost>();
        if (const Engine::Prefab* ui = Engine::Resources::LoadPrefab(AdNetwork::UI_PREFAB_PATH))
            Engine::Instantiate(ui, root->transform());
        return host;
    });
}

void AdNetworkHost::BannerShown(bool shown) {
    Engine::UISystem::SetBottomInset(shown ? AdNetwork::BANNER_HEIGHT : 0.0f);
}

void AdNetworkHost::Awake() {
    Singleton::Register(this);
    if (Engine::Application* app = Engine::Application::Current())
        _inputListener = app->onInput.AddListener(this, [this] { OnInput(); });
}

void AdNetworkHost::OnDestroy() {
    if (Engine::Application* app = Engine::Application::Current()) app->onInput.RemoveListener(_inputListener);
    Singleton::Unregister(this);
}

void AdNetworkHost::OnInput() {
    if (!AdNetwork::Overlay()) return;
    // The full-screen ad has the keys: the back key closes it once it may be closed, and the game
    // sees none of them (its pointers stop at the ad's own backdrop).
    if (Engine::Input::BackKeyDown()) AdNetwork::CloseOverlay();
    std::vector<Engine::InputEvent> kept;
    for (const auto& e : Engine::Input::Events()) {
        using T = Engine::InputEvent::Type;
        if (e.type == T::KeyDown || e.type == T::KeyUp || e.type == T::Text) continue;
        kept.push_back(e);
    }
    Engine::Input::SetEvents(std::move(kept));
}

void AdNetworkHost::Update() {
    AdNetwork::Tick(Engine::Time::unscaledDeltaTime());
    // The loop waits for events while nothing changes: a full-screen ad moves every frame, and the
    // network's own countdowns (latency, banner refresh) wake it when due.
    const double due = AdNetwork::NextDue();
    if (due <= 0) Engine::FrameRequest::Next();
    else if (due < std::numeric_limits<double>::infinity()) Engine::FrameRequest::In(due);
}

}  // namespace Platform
