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
    board->maxNumberOfColumns = 3;
    board->preferredWordsPerColumn = 5;
    board->spaceBetweenLetters = 8;
    board->spaceBetweenRows = 16;
    board->spaceBetweenColumns = 48;
    board->wordBoardCellPrefab = WordBoardCellPrefab();
    root->SetActive(true);
    return board;
}

}  // namespace Content
