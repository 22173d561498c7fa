#pragma once
#include "dialogs/RootCanvasDialog.h"
#include "dialogs/SafeButton.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace Mivaro {

// The dialog that celebrates a finished area ("Prefab/AreaClear"); OK removes it, once.
class AreaClearWindow : public RootCanvasDialog {
public:
    static constexpr const char* PREFAB_PATH = "Prefab/AreaClear";

    // Template authoring.
    void Bind(Engine::Text* body, SafeButton* okButton) {
        _body = Engine::Ref<Engine::Text>(body);
        _okButton = Engine::Ref<SafeButton>(okButton);
    }

    // Fills the window for the finished area.
    void Open(int areaId);

    std::string Kind() const override { return "area_clear"; }
    std::string BodyText() const override;
    std::vector<std::string> ButtonNames() const override;

private:
    Engine::Ref<Engine::Text> _body;
    Engine::Ref<SafeButton> _okButton;
};

}  // namespace Mivaro
