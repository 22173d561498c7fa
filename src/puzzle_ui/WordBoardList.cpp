/*
 * Builds the list board: words are shared out over columns, each word gets a row, and each letter
 * a holder with a cell inside it. Four pools supply these nested objects, and Setup returns them
 * before filling the board again. Cells are looked up by the word's text, while a separate list of
 * words keeps the board order for AllCells. Cells stay at template size; ScaleToFit shrinks the
 * container as a whole when its content is larger than the parent.
 */
#include "puzzle_ui/WordBoardList.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "ui_style/Style.h"
#include "ui_style/Contrast.h"

namespace Pelloran {

// ---- ScaleToFit -------------------------------------------------------------------------------

float ScaleToFit::ScaleFor(Engine::Vector2 own, Engine::Vector2 parent) {
    // Starting at 1 means content is shrunk but never enlarged. Content of 1200 x 600 in a parent
    // of 900 x 800 gives 0.75 from the width, and the height leaves that unchanged. An axis of
    // size zero is skipped, which avoids dividing by zero.
    float scale = 1;
    if (own.x > 0) scale = std::min(scale, parent.x / own.x);
    if (own.y > 0) scale = std::min(scale, parent.y / own.y);
    return std::max(scale, 0.0f);
}

void ScaleToFit::SetLayout(int axis) {
    // Both sizes are final once the vertical pass reaches this object.
    if (axis != 1) return;
    Engine::RectTransform* rt = rectTransform();
    if (!rt) return;
    const float s = ScaleFor(rt->size(), rt->ParentRect().size());
    // One factor for both axes keeps the cells square.
    rt->SetLocalScale({s, s, 1});
}

// ---- WordBoardList ----------------------------------------------------------------------------

std::vector<int> WordBoardList::ColumnSplit(int n, int maxColumns, int preferredPerColumn) {
    if (n <= 0) return {};
    const int preferred = std::max(1, preferredPerColumn);
    // The division rounds up, then the column limit caps it. 11 words at 4 per column need 3
    // columns; 20 words would need 5, but with a limit of 3 they get 3 longer columns.
    const int columns = std::max(1, std::min(std::max(1, maxColumns), (n + preferred - 1) / preferred));
    const int per = n / columns;
    const int extra = n - per * columns;
    std::vector<int> out(size_t(columns), per);
    // The remainder is smaller than the column count, so the first columns take one extra word
    // each: 11 words in 3 columns become 4, 4, 3. The counts add up to n.
    for (int k = 0; k < extra; ++k) out[size_t(k)] += 1;
    return out;
}

void WordBoardList::Initialize() {
    // Later calls return here, so the pools and the container are made once and reused for each
    // level.
    if (_initialized) return;
    _initialized = true;
    using namespace Engine;
    wordBoardCells.clear();
    Transform* idle = ObjectPool::CreatePoolContainer(transform(), "pool_container");
    idle->gameObject()->SetActive(false);

    // Copied so the builders below capture plain values and not the board. Changing the spacing
    // fields after this point does not reach the row and column templates.
    const float rowSpacing = float(spaceBetweenRows);
    const float letterSpacing = float(spaceBetweenLetters);
    auto column = [rowSpacing](Transform* parent) {
        GameObject* g = GameObject::CreateUI("column_container_template", parent, false);
        auto* v = g->AddComponent<VerticalLayoutGroup>();
        v->spacing = rowSpacing;
        // A column sizes its rows from what their own layout asks for, without stretching them.
        v->childControlWidth = v->childControlHeight = true;
        v->childForceExpandWidth = v->childForceExpandHeight = false;
        v->childAlignment = TextAnchor::UpperLeft;
        g->SetActive(true);
        return g;
    };
    auto row = [letterSpacing](Transform* parent) {
        GameObject* g = GameObject::CreateUI("row_container_template", parent, false);
        auto* h = g->AddComponent<HorizontalLayoutGroup>();
        h->spacing = letterSpacing;
        // A row leaves its children's size alone, so the holders keep the sizeDelta that Setup
        // gives them.
        h->childControlWidth = h->childControlHeight = false;
        h->childForceExpandWidth = h->childForceExpandHeight = false;
        g->SetActive(true);
        return g;
    };
    auto cellContainer = [](Transform* parent) { return GameObject::CreateUI("cell_template", parent); };

    wordBoardCellPool = ObjectPool(wordBoardCellPrefab, 10, idle);
    columnContainerPool = ObjectPool(Prefab{"column_container_template", column}, 10, idle);
    rowContainerPool = ObjectPool(Prefab{"row_container_template", row}, 10, idle);
    cellContainerPool = ObjectPool(Prefab{"cell_template", cellContainer}, 10, idle);
    // Cell containers take the size of the cell template.
    if (GameObject* probe = wordBoardCellPool.GetObject(false)) {
        // The template's anchors meet at one point, so sizeDelta is its full size. The borrowed
        // cell goes straight back to the pool.
        if (RectTransform* rt = probe->rectTransform()) _cellSize = rt->sizeDelta;
        wordBoardCellPool.ReturnObjectToPool(probe);
    }

    GameObject* container = GameObject::CreateUI("board_container", transform(), false);
    RectTransform* rt = container->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {0, 0};
    // The fitter before the scale, so the scale sees the fitted size.
    auto* fitter = container->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    container->AddComponent<ScaleToFit>();
    auto* columns = container->AddComponent<HorizontalLayoutGroup>();
    columns->spacing = float(spaceBetweenColumns);
    columns->childControlWidth = columns->childControlHeight = true;
    columns->childForceExpandWidth = columns->childForceExpandHeight = true;
    container->SetActive(true);
    boardContainer = rt;
}

void WordBoardList::Setup(const ActiveLevel& level) {
    Initialize();
    // Comes before the level check, so the old words are gone even when there is no data to show.
    Clear();
    if (!level.levelData) return;
    Engine::RectTransform* container = boardContainer.Get();
    if (!container) return;
    const std::vector<WordData>& words = level.levelData->Words();
    const Engine::Color color = level.categoryInfo ? level.categoryInfo->color : Style::Palette::TASK;
    const std::vector<int> split = ColumnSplit(int(words.size()), maxNumberOfColumns, preferredWordsPerColumn);

    // Runs on across the columns, so words fill the first column from top to bottom and then the
    // next: with a split of 4 and 3, the second column starts at word 4.
    size_t wordIndex = 0;
    for (int count : split) {
        Engine::GameObject* columnObject = columnContainerPool.GetObject(true, container);
        if (!columnObject) break;
        // The layout follows sibling order, so each pooled column, row and holder is moved to the
        // end to keep words and letters in sequence.
        columnObject->transform()->SetAsLastSibling();
        _columns.emplace_back(columnObject->rectTransform());
        for (int k = 0; k < count && wordIndex < words.size(); ++k, ++wordIndex) {
            const WordData& word = words[wordIndex];
            Engine::GameObject* rowObject = rowContainerPool.GetObject(true, columnObject->transform());
            if (!rowObject) continue;
            rowObject->transform()->SetAsLastSibling();
            std::vector<Engine::Ref<WordBoardCell>>& cells = wordBoardCells[word.Word];
            // Creates the word's entry or reuses it; the reference stays valid while the row is
            // filled, as nothing else is added to the map meanwhile.
            cells.clear();
            for (size_t i = 0; i < word.Word.size(); ++i) {
                Engine::GameObject* holder = cellContainerPool.GetObject(true, rowObject->transform());
                if (!holder) break;
                holder->transform()->SetAsLastSibling();
                Engine::RectTransform* hr = holder->rectTransform();
                // Set on every use, since a pooled holder may carry values from earlier. The row
                // layout measures the holder, not the cell inside it.
                hr->sizeDelta = _cellSize;
                hr->SetLocalScale({1, 1, 1});
                Engine::GameObject* cellObject = wordBoardCellPool.GetObject(true, holder->transform());
                WordBoardCell* cell = cellObject ? cellObject->GetComponent<WordBoardCell>() : nullptr;
                if (!cell) break;
                // The row is the word's index on the whole board, not its place within the column.
                ResetCell(cell, int(wordIndex), int(i));
                Engine::RectTransform* cr = cell->rect();
                cr->anchorMin = cr->anchorMax = cr->pivot = {0.5f, 0.5f};
                cr->SetLocalScale({1, 1, 1});
                cell->SetLetter(word.Word.substr(i, 1));
                cell->SetBackgroundColor(Style::LetterFill(color));
                // One flag covers the whole word: when it is set, a five-letter word carries five
                // coins.
                cell->SetHasCoin(word.AwardCoins);
                cells.emplace_back(cell);
            }
            _wordOrder.push_back(word.Word);
        }
    }
    // Lays out the new rows now, before the found words are shown on them.
    Engine::LayoutRebuilder::ForceRebuild(rectTransform());
    ShowFoundWords(level);
}

void WordBoardList::Clear() {
    // Comes first, so shaken cells are back in place before the pool takes them.
    StopShake();
    // Returned from the inside out, the reverse of how Setup nests them: cells, holders, rows,
    // columns.
    wordBoardCellPool.ReturnAllObjectsToPool();
    cellContainerPool.ReturnAllObjectsToPool();
    rowContainerPool.ReturnAllObjectsToPool();
    columnContainerPool.ReturnAllObjectsToPool();
    wordBoardCells.clear();
    _wordOrder.clear();
    _columns.clear();
}

std::vector<WordBoardCell*> WordBoardList::GetWordGridCells(const WordData& wordData) {
    std::vector<WordBoardCell*> out;
    auto it = wordBoardCells.find(wordData.Word);
    if (it == wordBoardCells.end()) return out;
    // Not filtered, so positions match the letters; an entry is nullptr if its cell no longer
    // exists.
    for (auto& ref : it->second) out.push_back(ref.Get());
    return out;
}

std::vector<WordBoardCell*> WordBoardList::AllCells() const {
    std::vector<WordBoardCell*> out;
    // Goes by the recorded word order, so the result follows the rows as they were built and does
    // not depend on how the map orders its keys.
    for (const std::string& word : _wordOrder) {
        auto it = wordBoardCells.find(word);
        if (it == wordBoardCells.end()) continue;
        for (auto& ref : it->second)
            if (WordBoardCell* cell = ref.Get()) out.push_back(cell);
    }
    return out;
}

std::vector<Engine::RectTransform*> WordBoardList::Columns() const {
    std::vector<Engine::RectTransform*> out;
    // Left to right as built, leaving out columns that no longer exist.
    for (auto& ref : _columns)
        if (Engine::RectTransform* rt = ref.Get()) out.push_back(rt);
    return out;
}

}  // namespace Pelloran
