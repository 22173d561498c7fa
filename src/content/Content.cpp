#include "content/Content.h"

#include "content/AudioPrefabs.h"
#include "content/HomeScene.h"
#include "core/StringManager.h"
#include "engine/Resources.h"
#include "puzzle_ui/LetterUI.h"
#include "puzzle_ui/WordBoardCell.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace Content {

void RegisterAll(Engine::Application& app) {
    Engine::UISystem::Install(app);
    Engine::Audio::Open(app.backend().Headless());
    Mivaro::StringManager::LoadFromResource();
    RegisterAudioPrefabs();
    Engine::Resources::RegisterPrefab("Prefab/LetterUI", &Pelloran::BuildLetterUI);
    const Engine::Prefab cell = Pelloran::WordBoardCellPrefab();
    Engine::Resources::RegisterPrefab(cell.path, cell.build);
    Engine::SceneManager::RegisterScene("Home", BuildHomeScene);
    Engine::SceneManager::RegisterScene("Island", [](Engine::Scene&) {});
}

Engine::Vector2 ReferenceToWindow(Engine::Vector2 reference) {
    // Script coordinates have their origin at the top left, like the screen; the canvas's y grows upward.
    Engine::Vector2 canvas{reference.x, Engine::UISystem::CanvasSize().y - reference.y};
    return Engine::UISystem::CanvasToWindow(canvas);
}

static Engine::Vector2 CanvasToReference(Engine::Vector2 canvas) {
    return {canvas.x, Engine::UISystem::CanvasSize().y - canvas.y};
}

bool FindButtonCentre(const std::string& name, Engine::Vector2& centre) {
    auto* found = static_cast<Engine::Button*>(Engine::FindFirstComponent(
        [&](Engine::GameObject* g) -> Engine::Component* {
            if (g->name != name) return nullptr;
            auto* b = g->GetComponent<Engine::Button>();
            if (!b || !b->IsInteractable() || Engine::CanvasGroup::InheritedAlpha(g) <= 0.01f ||
                !Engine::CanvasGroup::InheritedBlocksRaycasts(g))
                return nullptr;
            return b;
        },
        false));
    if (!found) return false;
    centre = CanvasToReference(found->gameObject()->rectTransform()->WorldRect().center());
    return true;
}

std::string DescribeState() { return DescribeHomeState(); }

}  // namespace Content
