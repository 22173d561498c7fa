#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "puzzle/DefinitionBook.h"
#include "screens/Popup.h"

namespace Pelloran {

// The popup "definition_card": what a found word means. Its input is [std::string word,
// std::vector<WordSense> senses, std::string japanese], the senses most common first; the card
// shows the word, its Japanese meaning large, then each sense's part of speech and definition.
// With neither senses nor Japanese it says plainly that the word is unknown. The close button, a tap beside the card and the back key close it.
class DefinitionCardPopup : public Quarnell::Popup {
public:
    static constexpr size_t SENSES_SHOWN = 2;

    // Template authoring: the word, then per sense its part of speech line and its definition.
    Engine::Ref<Engine::Text> wordText;
    Engine::Ref<Engine::Text> japaneseText;
    std::vector<Engine::Ref<Engine::Text>> partTexts;
    std::vector<Engine::Ref<Engine::Text>> definitionTexts;
    Engine::Ref<Engine::Text> unknownText;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> outsideButton;
    // The card, sized to what it shows: texts anchored at its top, the button at its bottom.
    Engine::Ref<Engine::RectTransform> card;
    float textsTop = 190;      // below the word
    float japaneseGap = 36;    // below the Japanese meaning
    float partGap = 10;        // between a part of speech line and its definition
    float senseGap = 56;       // between two senses
    float bottomSpace = 250;   // below the last text: the close button and its margins
    float minHeight = 640;

    void OnShowing(const Quarnell::PopupData& inData) override;

    const std::string& Word() const { return _word; }
    const std::vector<WordSense>& Senses() const { return _senses; }
    const std::string& Japanese() const { return _japanese; }
    bool Unknown() const { return _senses.empty() && _japanese.empty(); }

    // "noun", or "verb · form of run" for a sense of another form of the word.
    static std::string PartLine(const std::string& word, const WordSense& sense);
    // The definition as a sentence begins: its first letter a capital.
    static std::string DefinitionLine(const WordSense& sense);

protected:
    void Awake() override;

private:
    // Stacks the shown texts from textsTop down, each as tall as its wrapped lines, and fits the
    // card's height to them.
    void LayOut();

    std::string _word;
    std::vector<WordSense> _senses;
    std::string _japanese;
};

}  // namespace Pelloran
