#pragma once
#include "dialogs/SafeButton.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"

namespace Mivaro {

// A row of the cleared-area list: the area's name and a small picture of it finished.
class ClearedAreaListCell : public Engine::Component {
public:
    Engine::Action<> OnClicked;

    // Template authoring: the picture's holder is where a finished copy of the area is placed.
    void Bind(SafeButton* button, Engine::Text* text, Engine::Transform* picture) {
        _button = Engine::Ref<SafeButton>(button);
        _text = Engine::Ref<Engine::Text>(text);
        _picture = Engine::Ref<Engine::Transform>(picture);
    }

    void Initialize(int areaId);
    int AreaId() const { return _areaId; }
    std::string Text() const;
    SafeButton* Button() const { return _button.Get(); }

private:
    Engine::Ref<SafeButton> _button;
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::Transform> _picture;
    int _areaId = 0;
};

}  // namespace Mivaro
