#include "content/Content.h"

#include "engine/Application.h"
#include "engine/Scene.h"

namespace Content {

void RegisterAll(Engine::Application&) {
    Engine::SceneManager::RegisterScene("Home", [](Engine::Scene&) {});
    Engine::SceneManager::RegisterScene("Island", [](Engine::Scene&) {});
}

Engine::Vector2 ReferenceToWindow(Engine::Vector2 reference) { return reference; }

bool FindButtonCentre(const std::string&, Engine::Vector2&) { return false; }

std::string DescribeState() { return "{}"; }

}  // namespace Content
