#include "core/LocalizedFont.h"

#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace Mivaro {

const std::string& LocalizedFontSetting::FindFontAsset(const std::string&) const { return _fontJa; }
const std::string& LocalizedFontSetting::FindTextProFontAsset(const std::string&) const { return _fontProJa; }

void LocalizedFont::Awake() {
    if (!_fontSetting) return;
    // The engine has one text component; there is no separate rich-text one to fall back to.
    if (auto* text = GetComponent<Engine::Text>()) {
        const std::string& font = _fontSetting->FindFontAsset(UserData::Instance().language.language);
        if (text->font != font) text->font = font;
    }
}

}  // namespace Mivaro
