/*
 * Forwards a tap on the touch blocker to onClocked, through a Ref checked at each tap.
 */
#include "dialogs/BlockerUI.h"

namespace Mivaro {

void BlockerUI::Awake() {
    TouchBlocker* blocker = _touchBlocker.Get();
    if (!blocker) return;
    Engine::Ref<BlockerUI> self(this);
    blocker->OnClicked = [self] {
        if (BlockerUI* b = self.Get()) Engine::Invoke(b->onClocked);
    };
}

}  // namespace Mivaro
