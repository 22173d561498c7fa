#pragma once
#include "dialogs/RootCanvasDialog.h"
#include "dialogs/TouchBlocker.h"

namespace Mivaro {

// A dialog that only blocks: a tap on its touch blocker invokes onClocked.
class BlockerUI : public RootCanvasDialog {
public:
    Engine::Action<> onClocked;

    // Template authoring (the blocker may be none).
    void SetTouchBlocker(TouchBlocker* blocker) { _touchBlocker = blocker; }
    std::string Kind() const override { return "blocker"; }

protected:
    void Awake() override;

private:
    Engine::Ref<TouchBlocker> _touchBlocker;
};

}  // namespace Mivaro
