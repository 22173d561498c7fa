#include "audio/ButtonSound.h"

#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"

namespace Quarnell {

void ButtonSound::Awake() { Hook(); }

// The button may be added after this component; Start tries again.
void ButtonSound::Start() {
    Hook();
    if (!_hooked) Engine::Log::Warning("ButtonSound on '" + name() + "' has no button to listen to");
}

void ButtonSound::Hook() {
    if (_hooked) return;
    auto* button = GetComponent<Engine::Button>();
    if (!button) return;
    button->onClick.AddListener(this, [this] {
        if (auto* manager = SoundManager::Instance()) manager->Play(soundId);
    });
    _hooked = true;
}

}  // namespace Quarnell
