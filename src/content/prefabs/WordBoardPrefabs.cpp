#include "content/Content.h"
#include "content/UIFactory.h"
#include "content/prefabs/Prefabs.h"

namespace Content {

using namespace Engine;

Pelloran::WordBoardGrid* BuildWordBoardGrid(Transform* parent) {
    GameObject* root = GameObject::CreateUI("WordBoardGrid", parent, false);
    root->rectTransform()->Stretch();
    auto* board = root->AddComponent<Pelloran::WordBoardGrid>();
    board->maxCellSize = Style::Space::CELL_SIDE;
    board->cellSpacing = 10;
    board->wordBoardCellPrefab = WordBoardCellPrefab();
    root->SetActive(true);
    return board;
}

Pelloran::WordBoardList* BuildWordBoardList(Transform* parent) {
    GameObject* root = GameObject::CreateUI("WordBoardList", parent, false);
    root->rectTransform()->Stretch();
    auto* board = root->AddComponent<Pelloran::WordBoardList>();
    // Long columns: the shipped lists (up to 13 words of up to 7 letters) are wider than tall, so
    // two tall columns give bigger cells than three short ones. The gaps scale with the cells:
    // words in a column stand apart, and columns further apart still (over half a cell), so two
    // words side by side never read as one.
    board->maxNumberOfColumns = 3;
    board->preferredWordsPerColumn = 9;
    board->spaceBetweenLetters = 16;
    board->spaceBetweenRows = 28;
    board->spaceBetweenColumns = 130;
    board->wordBoardCellPrefab = WordBoardCellPrefab();
    root->SetActive(true);
    return board;
}

}  // namespace Content
