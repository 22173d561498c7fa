#pragma once
#include <any>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace Pelloran {

// A list row that reports its clicks with its index and the data it stands for.
class ClickableListItem : public Engine::Component {
public:
    // The row's button; the one on the same object when not set.
    Engine::Ref<Engine::Button> uiButton;
    int Index = 0;
    std::any Data;
    Engine::Action<int, const std::any&> OnListItemClicked;

    // Raises OnListItemClicked (Index, Data) when a handler is set.
    void OnButtonClicked();
    // Whether a tap on the row reaches its handler.
    bool Tappable() const;

protected:
    void Awake() override;
    void Start() override;

private:
    bool _listening = false;
};

}  // namespace Pelloran
