#pragma once
#include <memory>

#include "dialogs/RootCanvas.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

// The templates of the dialog host and its dialogs, and of the global blockers. Content.cpp
// registers them by resource path.
namespace Content {

// The dialog host: its own canvas on the "UI" layer, the container the dialogs stretch over (kept
// inside the safe area), the blocker over it, the canvas fit and the drag threshold for the device.
Engine::GameObject* BuildRootCanvas(Engine::Transform* parent);
// Makes the host from its template and keeps it across scene loads (start-up does this once).
Mivaro::RootCanvas* CreateRootCanvas();

// Message boxes: a dimmed backdrop and a white rounded card with the title, the body and the
// buttons "OkButton" (and "CancelButton"), opening with a short scale-and-fade, closing with a fade.
Engine::GameObject* BuildMessageBoxOk(Engine::Transform* parent);
Engine::GameObject* BuildMessageBoxOkCancel(Engine::Transform* parent);

// The document viewer ("Prefab/WebView"): a card with the title, the text scrolling in a clipped
// area, and "CloseButton".
Engine::GameObject* BuildWebView(Engine::Transform* parent);

// The scene transition: the sea colour fading over the whole screen and back.
Engine::GameObject* BuildSceneTransition(Engine::Transform* parent);

// A dialog that only takes touches, invisibly, passing taps on to its onClocked.
Engine::GameObject* BuildBlocker(Engine::Transform* parent);

// The global blockers: a transparent one over everything, and a dimmed one with a spinner and
// the connecting caption; both start hidden.
Engine::GameObject* BuildGlobalUI(Engine::Transform* parent);

// The animations the templates share: "Hidden" (the resting pose before the open), "Open" and
// "Close" behind the triggers of the same names. The card at `cardPath` scales in from 92 %.
std::shared_ptr<const Engine::AnimatorController> DialogAnimations(const std::string& cardPath, float openSeconds,
                                                                   float closeSeconds);

}  // namespace Content
