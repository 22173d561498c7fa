/*
 * Hooks the button to a handler that reads OnTargetClicked at the tap, so it may be set after
 * Awake.
 */
#include "island/TutorialIndicator.h"

namespace Mivaro {

void TutorialIndicator::Awake() {
    if (SafeButton* button = _button.Get()) {
        Engine::Ref<TutorialIndicator> self(this);
        button->OnClicked = [self] {
            TutorialIndicator* t = self.Get();
            if (!t) return;
            // t is still read after this call, so the removal must not destroy it at once.
            t->RemoveFromCanvas();
            if (t->OnTargetClicked) t->OnTargetClicked();
        };
    }
}

}  // namespace Mivaro
