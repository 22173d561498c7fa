#include "content/Content.h"

#include "audio/MivaroSoundManager.h"
#include "content/prefabs/AudioPrefabs.h"
#include "content/prefabs/Prefabs.h"
#include "content/scenes/HomeScene.h"
#include "core/StringManager.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/ui/UISystem.h"
#include "ui_style/Style.h"

namespace Content {

namespace {

// Every scene of the game, by name.
constexpr const char* HOME_SCENE = "Home";
constexpr const char* ISLAND_SCENE = "Island";

// Every template loaded by resource path.
const Engine::Prefab LETTER_UI{"Prefab/LetterUI", &BuildLetterUI};
const Engine::Prefab WORD_BOARD_CELL{"Prefab/WordBoardCell", &BuildWordBoardCell};
const Engine::Prefab SOUND_MANAGER{Mivaro::SoundManager::PREFAB_PATH, &BuildSoundManager};

}  // namespace

void RegisterPrefabs() {
    for (const Engine::Prefab* prefab : {&LETTER_UI, &WORD_BOARD_CELL, &SOUND_MANAGER})
        Engine::Resources::RegisterPrefab(prefab->path, prefab->build);
}

Engine::Prefab LetterPrefab() { return LETTER_UI; }
Engine::Prefab WordBoardCellPrefab() { return WORD_BOARD_CELL; }

const char* StartScene() { return HOME_SCENE; }

void RegisterAll(Engine::Application& app) {
    Engine::UISystem::SetReferenceResolution(Style::REFERENCE_SIZE);
    Engine::UISystem::SetLetterboxColor(Style::Palette::LETTERBOX);
    Engine::UISystem::Install(app);
    Engine::Audio::Open(app.backend().Headless());
    Mivaro::StringManager::LoadFromResource();
    RegisterPrefabs();
    Engine::SceneManager::RegisterScene(HOME_SCENE, BuildHomeScene);
    // The island's areas come later; until then the scene is empty.
    Engine::SceneManager::RegisterScene(ISLAND_SCENE, [](Engine::Scene&) {});
}

}  // namespace Content
