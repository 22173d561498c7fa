#pragma once
#include <string>

#include "engine/Component.h"

namespace Mivaro {

// Puts the text of a string-table key into the object's text component.
class LocalizedText : public Engine::Component {
public:
    explicit LocalizedText(std::string textKey = "") : _textKey(std::move(textKey)) {}

    const std::string& textKey() const { return _textKey; }
    // Sets `s` as the text of the object's text component; does nothing when it has none.
    void UpdateText(const std::string& s);

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _textKey;
};

}  // namespace Mivaro
