/*
 * Shows and hides two blockers by switching their game objects on and off, keeping no count of the
 * calls. Awake registers the instance and hides both, which works only on blockers already given
 * to Setup; while one is missing, its calls do nothing and it reads as not shown.
 */
#include "dialogs/GlobalUI.h"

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
