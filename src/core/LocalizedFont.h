#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"

namespace Mivaro {

// The fonts of each language: for the basic text component and for rich text. Fonts are
// fontconfig family names. Japanese is the only language, so every prefix gets the Japanese font.
struct LocalizedFontSetting {
    std::string _fontJa = "IPAPGothic";
    std::string _fontEn = "IPAPGothic";
    std::string _fontKo = "IPAPGothic";
    std::string _fontProJa = "IPAPGothic";
    std::string _fontProEn = "IPAPGothic";
    std::string _fontProKo = "IPAPGothic";

    const std::string& FindFontAsset(const std::string& languagePrefix) const;
    const std::string& FindTextProFontAsset(const std::string& languagePrefix) const;
};

// Puts the font of the player's language into the object's text component when it is created.
class LocalizedFont : public Engine::Component {
public:
    std::shared_ptr<const LocalizedFontSetting> _fontSetting;

protected:
    void Awake() override;
};

}  // namespace Mivaro
