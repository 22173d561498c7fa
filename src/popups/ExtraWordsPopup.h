#pragma once
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "puzzle_ui/ObjectPool.h"
#include "screens/Popup.h"
#include "screens/PopupOutside.h"

namespace Pelloran {

// The popup "extra_words" behind the extra-words button: the level's extra words, one row each
// in the order found, or a line saying that none is found yet. Its input data is
// [std::vector<std::string> words]. Close, a tap beside the panel, or the back key close it.
class ExtraWordsPopup : public Quarnell::Popup {
public:
    // Authored by the template.
    Engine::Prefab wordRowPrefab;                     // one row: a Button with the word's Text below it
    Engine::Ref<Engine::RectTransform> wordsContent;  // where the rows go (a layout group lays them out)
    Engine::Ref<Engine::ScrollRect> wordsScroll;      // scrolls the rows; back at the top on each opening
    Engine::Ref<Engine::Text> countText;              // how many words, hidden while there is none
    Engine::Ref<Engine::GameObject> emptyState;       // shown while there is no word
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Quarnell::PopupOutside> outside;  // the dim around the panel

    // A tapped row, with its word as shown. Unset, the rows take no taps.
    Engine::Action<const std::string&> onWordTapped;

    void OnShowing(const Quarnell::PopupData& inData) override;
    // The words of the last opening, in row order.
    const std::vector<std::string>& Words() const { return _words; }
    // The rows that show, one per word, in order.
    std::vector<Engine::GameObject*> Rows() const;

protected:
    void Awake() override;

private:
    ObjectPool _rows;
    std::vector<std::string> _words;
};

}  // namespace Pelloran
