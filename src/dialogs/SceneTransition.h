#pragma once
#include <string>

#include "dialogs/RootCanvasDialog.h"
#include "engine/Routine.h"

namespace Mivaro {

// A dialog that covers the screen ("Open"), loads a scene under itself and uncovers it again: it
// is removed from the host, which lives across the load, so its "Close" plays over the new scene.
class SceneTransition : public RootCanvasDialog {
public:
    void TransitionTo(const std::string& sceneName);
    std::string Kind() const override { return "scene_transition"; }

private:
    Engine::Routine TransitionRoutine(std::string sceneName);
};

}  // namespace Mivaro
