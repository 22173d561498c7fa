/*
 * Ties resource paths and scene names to the functions that build them, so templates and scenes
 * made in code can be requested by path or name. Start-up enters through RegisterAll, which sets
 * the canvas size and bar colours, installs the UI system, opens audio, and then fills the prefab
 * and scene registries. The builders are handed over as functions and none is called here. The
 * last step hooks the mute shortcut into the application's input event.
 */
#include "content/Content.h"

#include "engine/Input.h"
#include "popups/SettingsPopup.h"

#include "ads/AdManager.h"
#include "platform/AdNetwork.h"
#include "audio/MivaroSoundManager.h"
#include "content/dialogs/Dialogs.h"
#include "content/prefabs/AdPrefabs.h"
#include "content/prefabs/AudioPrefabs.h"
#include "content/prefabs/Prefabs.h"
#include "content/island/Island.h"
#include "content/scenes/HomeScene.h"
#include "content/scenes/IslandScene.h"
#include "core/Constants.h"
#include "core/ResourcePath.h"
#include "core/SceneName.h"
#include "island/AreaClearWindow.h"
#include "island/ClearedAreaListWindow.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/ui/UISystem.h"
#include "ui_style/Style.h"

namespace Content {

namespace {

// Every template loaded by resource path.
const Engine::Prefab LETTER_UI{"Prefab/LetterUI", &BuildLetterUI};
const Engine::Prefab WORD_BOARD_CELL{"Prefab/WordBoardCell", &BuildWordBoardCell};
const Engine::Prefab SOUND_MANAGER{Mivaro::SoundManager::PREFAB_PATH, &BuildSoundManager};
const Engine::Prefab ROOT_CANVAS{Mivaro::ResourcePath::PREFAB_ROOT_CANVAS, &BuildRootCanvas};
const Engine::Prefab MESSAGE_BOX_OK{Mivaro::ResourcePath::PREFAB_MESSAGE_BOX_OK, &BuildMessageBoxOk};
const Engine::Prefab MESSAGE_BOX_OK_CANCEL{Mivaro::ResourcePath::PREFAB_MESSAGE_BOX_OK_CANCEL, &BuildMessageBoxOkCancel};
const Engine::Prefab SCENE_TRANSITION{Mivaro::ResourcePath::PREFAB_SCENE_TRANSITION, &BuildSceneTransition};
const Engine::Prefab WEB_VIEW{Mivaro::ResourcePath::PREFAB_WEBVIEW, &BuildWebView};
const Engine::Prefab AREA_CLEAR{Mivaro::AreaClearWindow::PREFAB_PATH, &BuildAreaClear};
const Engine::Prefab CLEARED_AREA{Mivaro::ClearedAreaListWindow::PREFAB_PATH, &BuildClearedAreaList};
const Engine::Prefab GLOBAL_UI{Mivaro::ResourcePath::PREFAB_GLOBAL_UI, &BuildGlobalUI};
const Engine::Prefab BLOCKER{Mivaro::ResourcePath::PREFAB_BLOCKER, &BuildBlocker};

// The island's areas, "Prefab/Area/area_1" to the last area, laid out from their art.
std::vector<Engine::Prefab> AreaPrefabs() {
    std::vector<Engine::Prefab> out;
    // The bound is inclusive, so a LAST_AREA_ID of 3 gives area_1, area_2 and area_3. Each builder
    // captures its number by value because it runs after the loop variable is gone.
    for (int area = 1; area <= Mivaro::Constants::LAST_AREA_ID; ++area)
        out.push_back({Mivaro::AreaController::PrefabPath(area),
                       [area](Engine::Transform* parent) { return BuildArea(area, parent); }});
    return out;
}
const Engine::Prefab AD_MANAGER{Mivaro::AdManager::PREFAB_PATH, &BuildAdManager};
const Engine::Prefab AD_NETWORK_UI{Platform::AdNetwork::UI_PREFAB_PATH, &BuildAdNetworkUI};

}  // namespace

void RegisterPrefabs() {
    // A template constant added above must also be listed here, or its path stays unregistered.
    // The list holds pointers, so the prefabs are not copied to walk over them.
    for (const Engine::Prefab* prefab : {&LETTER_UI, &WORD_BOARD_CELL, &SOUND_MANAGER, &ROOT_CANVAS, &MESSAGE_BOX_OK,
                                         &MESSAGE_BOX_OK_CANCEL, &SCENE_TRANSITION, &WEB_VIEW, &GLOBAL_UI, &BLOCKER, &AREA_CLEAR,
                                         &CLEARED_AREA, &AD_MANAGER, &AD_NETWORK_UI})
        Engine::Resources::RegisterPrefab(prefab->path, prefab->build);
    for (const Engine::Prefab& area : AreaPrefabs()) Engine::Resources::RegisterPrefab(area.path, area.build);
}

Engine::Prefab LetterPrefab() { return LETTER_UI; }
Engine::Prefab WordBoardCellPrefab() { return WORD_BOARD_CELL; }

const char* StartScene() { return Mivaro::SceneName::HOME; }

// Call this once per application: each call adds another input listener, so a second call could
// make one Ctrl+M toggle the mute twice.
void RegisterAll(Engine::Application& app) {
    Engine::UISystem::SetReferenceResolution(Style::REFERENCE_SIZE);
    Engine::UISystem::SetLetterboxColor(Style::Palette::LETTERBOX);
    {
        using namespace Style::Backdrop;
        const float sea = HORIZON + SEA_LINE;
        Engine::UISystem::SetBarBands({{0, HORIZON, Style::Palette::SKY, SKY_AT_HORIZON},
                                       {HORIZON, sea, SEA_LINE_COLOR, SEA_LINE_COLOR},
                                       {sea, Style::REFERENCE_SIZE.y, Style::Palette::SEA, SEA_DEEP}});
    }
    Engine::UISystem::Install(app);
    Engine::Audio::Open(app.backend().Headless());
    RegisterPrefabs();
    Engine::SceneManager::RegisterScene(Mivaro::SceneName::HOME, BuildHomeScene);
    Engine::SceneManager::RegisterScene(Mivaro::SceneName::ISLAND, BuildIslandScene);
    // Ctrl+M mutes and unmutes on every screen and over every popup.
    app.onInput.AddListener([] {
        // Alt is refused because Windows reports AltGr as Ctrl+Alt, and AltGr+M can type a
        // character on some keyboard layouts.
        for (const Engine::InputEvent& e : Engine::Input::Events())
            if (e.type == Engine::InputEvent::Type::KeyDown && e.key == Engine::Key::M && e.ctrl && !e.alt) {
                Engine::Input::UseKey(Engine::Key::M);
                Pelloran::SettingsPopup::ToggleMute();
            }
    });
}

}  // namespace Content
