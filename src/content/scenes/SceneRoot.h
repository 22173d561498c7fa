#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// The root of a scene: an inactive canvas scaled to the reference size, with the sky-to-sea
// background. Build everything under it, then activate it, so every component's fields are set
// before its creation hook runs.
Engine::GameObject* BuildSceneRoot();

}  // namespace Content
