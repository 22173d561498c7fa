/*
 * Lists words as tappable rows drawn from an object pool. Awake creates the pool, so it must run
 * before OnShowing, which returns the previous opening's rows and then takes, fills and wires one
 * row per word. A tap goes through the row's listener to onWordTapped.
 */
#include "popups/ExtraWordsPopup.h"

#include <any>

#include "core/StringManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Pelloran {

void ExtraWordsPopup::Awake() {
    _rows = ObjectPool(wordRowPrefab, 0, ObjectPool::CreatePoolContainer(transform(), "RowPool"));
    if (auto* b = closeButton.Get()) b->onClick.AddListener(this, [this] { Hide(false); });
    if (auto* o = outside.Get()) o->onClick.AddListener(this, [this] { Hide(false); });
}

void ExtraWordsPopup::OnShowing(const Quarnell::PopupData& inData) {
    const auto* words = inData.empty() ? nullptr : std::any_cast<std::vector<std::string>>(&inData[0]);
    // An empty input array counts as no words and is not an error; only a first entry of another
    // type is logged.
    if (!words && !inData.empty()) Engine::Log::Error("extra_words: the input data is not a list of words");
    _words = words ? *words : std::vector<std::string>{};

    _rows.ReturnAllObjectsToPool();
    Engine::Ref<ExtraWordsPopup> self(this);
    for (const auto& word : _words) {
        Engine::GameObject* row = _rows.GetObject(true, wordsContent.Get() ? wordsContent->transform() : transform());
        if (!row) break;
        // A reused row may sit anywhere among its siblings; moving each to the end in turn makes
        // the order on screen follow _words.
        row->transform()->SetAsLastSibling();
        if (auto* text = row->GetComponentInChildren<Engine::Text>()) text->text = word;
        if (auto* button = row->GetComponent<Engine::Button>()) {
            // Decided once per opening: a handler set while the popup is open does not enable rows
            // already built.
            button->interactable = bool(onWordTapped);
            // A pooled row still carries the listener of its former word, and without this a tap
            // would report both.
            button->onClick.RemoveAllListeners();
            // The word is captured by value, and the popup through a Ref that is looked up again
            // at the tap.
            button->onClick.AddListener(row, [self, word] {
                if (ExtraWordsPopup* p = self.Get()) Engine::Invoke(p->onWordTapped, word);
            });
        }
    }

    using Mivaro::StringManager;
    if (auto* count = countText.Get()) {
        count->gameObject()->SetActive(!_words.empty());
        count->text = StringManager::FindAndReplace("ui_extra_words_count", std::to_string(_words.size()));
    }
    if (auto* empty = emptyState.Get()) empty->SetActive(_words.empty());
    if (auto* scroll = wordsScroll.Get()) {
        // Stopped before the reset, so that leftover scrolling does not carry the list away from
        // the top.
        scroll->StopMovement();
        if (auto* content = wordsContent.Get()) content->anchoredPosition = {content->anchoredPosition.x, 0};
    }
}

// Looks only at the direct, active children of wordsContent. Without a wordsContent the rows hang
// under the popup itself and the result is empty.
std::vector<Engine::GameObject*> ExtraWordsPopup::Rows() const {
    std::vector<Engine::GameObject*> out;
    if (auto* content = wordsContent.Get())
        for (auto& child : content->transform()->children())
            if (child->activeSelf()) out.push_back(child.get());
    return out;
}

}  // namespace Pelloran
