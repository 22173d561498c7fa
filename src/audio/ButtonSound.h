#pragma once
#include <string>

#include "engine/Component.h"

namespace Quarnell {

// Plays `soundId` through the scene's sound manager whenever the button on this object is clicked.
class ButtonSound : public Engine::Component {
public:
    std::string soundId;

protected:
    void Awake() override;
    void Start() override;

private:
    void Hook();
    bool _hooked = false;
};

}  // namespace Quarnell
