#include "content/Content.h"

#include "engine/Scene.h"

namespace Content {

void RegisterAll() {
    Engine::SceneManager::RegisterScene("Home", [](Engine::Scene&) {});
    Engine::SceneManager::RegisterScene("Island", [](Engine::Scene&) {});
}

}  // namespace Content
