#include "app/GameStart.h"

#include "app/AppInitializer.h"
#include "content/Content.h"
#include "content/dialogs/QuitQuestion.h"
#include "core/Settings.h"
#include "engine/Scene.h"

namespace App {

bool StartBeforeFirstScene(Engine::Application& app, Platform::AdMode ads) {
    Content::RegisterAll(app);
    // The ad network the facade talks to answers from its own thread.
    Platform::AdNetwork::Configure(Mivaro::Settings::AdNetwork());
    Platform::AdNetwork::SetMode(ads);
    Platform::AdNetwork::ReserveBannerStrip();
    return Mivaro::AppInitializer::OnInitializeBeforeSceneLoad();
}

bool LoadFirstScene(Engine::Application& app) {
    // The string table is loaded: the title in the UI language.
    app.backend().SetTitle(Content::WindowTitle());
    if (!Engine::SceneManager::LoadSceneNow(Content::StartScene())) return false;
    Mivaro::AppInitializer::OnInitializeAfterSceneLoad();
    return true;
}

}  // namespace App
