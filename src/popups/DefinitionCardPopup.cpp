/*
 * Turns a word, its senses and its Japanese meaning into a card that is only as tall as its texts
 * need. OnShowing copies the input into the members, fills the texts through SetShown, which
 * switches empty ones off, and calls LayOut last. LayOut skips whatever is switched off and
 * measures the rest, so it has to run after the texts are set.
 */
#include "popups/DefinitionCardPopup.h"

#include <algorithm>

#include "core/StringManager.h"
#include "engine/Log.h"

namespace Pelloran {

namespace {
// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters lie outside A to Z and pass
// through untouched.
std::string Lowered(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}
std::string Uppered(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}
// Hiding the empty text, rather than just clearing it, is what keeps LayOut from reserving a line
// and a gap for it.
void SetShown(const Engine::Ref<Engine::Text>& ref, const std::string& text) {
    if (auto* t = ref.Get()) {
        t->text = text;
        t->gameObject()->SetActive(!text.empty());
    }
}
}  // namespace

void DefinitionCardPopup::Awake() {
    if (auto* b = closeButton.Get()) b->onClick.AddListener(this, [this] { Hide(false); });
    if (auto* b = outsideButton.Get()) b->onClick.AddListener(this, [this] { Hide(true); });
}

std::string DefinitionCardPopup::PartLine(const std::string& word, const WordSense& sense) {
    std::string line = PartOfSpeechName(sense.pos);
    // The word is lowered before the comparison, so "RUN" with lemma "run" gets no suffix while
    // "RAN" gives "verb · form of run". The escapes are the UTF-8 bytes of the middle dot, and the
    // space after them ends the hex escape before the "f".
    if (!sense.lemma.empty() && sense.lemma != Lowered(word)) line += " \xC2\xB7 form of " + sense.lemma;
    return line;
}

std::string DefinitionCardPopup::DefinitionLine(const WordSense& sense) {
    std::string text = sense.definition;
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

void DefinitionCardPopup::OnShowing(const Quarnell::PopupData& inData) {
    const auto* word = inData.size() > 0 ? std::any_cast<std::string>(&inData[0]) : nullptr;
    const auto* senses = inData.size() > 1 ? std::any_cast<std::vector<WordSense>>(&inData[1]) : nullptr;
    if (!word) Engine::Log::Error("definition_card: opened without a word");
    _word = word ? *word : std::string();
    _senses = senses ? *senses : std::vector<WordSense>{};
    // The senses come most common first, so cutting the tail keeps the most useful ones.
    if (_senses.size() > SENSES_SHOWN) _senses.resize(SENSES_SHOWN);
    const auto* japanese = inData.size() > 2 ? std::any_cast<std::string>(&inData[2]) : nullptr;
    _japanese = japanese ? *japanese : std::string();

    if (auto* t = wordText.Get()) t->text = Uppered(_word);
    SetShown(japaneseText, _japanese);
    // Runs to the longer of the two lists and past the last sense: slots without a sense get an
    // empty string, which clears what an earlier opening left there.
    for (size_t i = 0; i < partTexts.size() || i < definitionTexts.size(); ++i) {
        const WordSense* s = i < _senses.size() ? &_senses[i] : nullptr;
        if (i < partTexts.size()) SetShown(partTexts[i], s ? PartLine(_word, *s) : std::string());
        if (i < definitionTexts.size()) SetShown(definitionTexts[i], s ? DefinitionLine(*s) : std::string());
    }
    SetShown(unknownText, Unknown() ? Mivaro::StringManager::Find("ui_definition_unknown") : std::string());
    LayOut();
}

void DefinitionCardPopup::LayOut() {
    float y = textsTop;
    auto place = [&](const Engine::Ref<Engine::Text>& ref, float gapAfter) {
        Engine::Text* t = ref.Get();
        if (!t || !t->gameObject()->activeSelf()) return;
        Engine::RectTransform* r = t->gameObject()->rectTransform();
        // At least one line high, even if the preferred height comes out smaller.
        const float h = std::max(t->preferredHeight(), t->lineHeight());
        r->sizeDelta.y = h;
        // y counts downward from the card's top while anchored positions grow upward, hence the
        // minus; h / 2 aims at the text's middle. With textsTop 190 and a height of 40 the first
        // text lands at -210, and after a gap of 10 the next one starts at 240.
        r->anchoredPosition.y = -(y + h / 2);
        y += h + gapAfter;
    };
    place(japaneseText, japaneseGap);
    for (size_t i = 0; i < partTexts.size() || i < definitionTexts.size(); ++i) {
        if (i < partTexts.size()) place(partTexts[i], partGap);
        if (i < definitionTexts.size()) place(definitionTexts[i], senseGap);
    }
    place(unknownText, senseGap);
    // Takes back the gap added after the last sense or the unknown line. A part line of 40 and a
    // definition of 80 leave y at 376, so 376 - 56 + 250 = 570, which minHeight raises to 640.
    if (auto* c = card.Get()) c->sizeDelta.y = std::max(minHeight, y - senseGap + bottomSpace);
}

}  // namespace Pelloran
