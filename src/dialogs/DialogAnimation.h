#pragma once
#include <functional>

#include "engine/Animator.h"
#include "engine/Routine.h"

namespace Mivaro {

// The routine behind every dialog's "Open" and "Close": set the trigger, wait one frame (the
// animator takes the trigger in its update), wait for the state it went into to play through,
// then run `atEnd`.
Engine::Routine AnimatorTriggerRoutine(Engine::Ref<Engine::Animator> animator, int trigger,
                                       std::function<void()> atEnd);

}  // namespace Mivaro
