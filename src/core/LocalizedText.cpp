#include "core/LocalizedText.h"

#include "core/StringManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace Mivaro {

void LocalizedText::UpdateText(const std::string& s) {
    // The engine has one text component; there is no separate rich-text one to fall back to.
    if (auto* text = gameObject()->GetComponent<Engine::Text>()) text->SetText(s);
}

void LocalizedText::Awake() {
    // Hide the authored placeholder until the table's text arrives.
    if (!_textKey.empty()) UpdateText("");
}

void LocalizedText::Start() {
    if (!_textKey.empty()) UpdateText(StringManager::Find(_textKey));
}

}  // namespace Mivaro
