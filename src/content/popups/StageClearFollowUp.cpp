/*
 * Attaches a StageClearFollowUp to a host object and fills its callbacks with lambdas that reach
 * the global UI, the area controller, the dialog host, the ads and the game controller. Each
 * singleton is looked up when its callback runs, not when it is wired, so the host can be built
 * before them. A missing one turns the call into a no-op, but a completion passed in still runs.
 */
#include "ads/AdManager.h"
#include "content/popups/Popups.h"
#include "dialogs/GlobalUI.h"
#include "dialogs/RootCanvas.h"
#include "engine/GameObject.h"
#include "island/AreaClearWindow.h"
#include "island/AreaController.h"
#include "puzzle/GameController.h"

namespace Content {

using namespace Engine;

Pelloran::StageClearFollowUp* AddStageClearFollowUp(GameObject* host) {
    auto* f = host->AddComponent<Pelloran::StageClearFollowUp>();
    f->enableBlocker = [] {
        if (auto* ui = Mivaro::GlobalUI::Instance()) ui->EnableBlocker();
    };
    f->disableBlocker = [] {
        if (auto* ui = Mivaro::GlobalUI::Instance()) ui->DisableBlocker();
    };
    // With no area controller the completion runs at once, so a sequence waiting on it goes on.
    f->clearTask = [](int taskId, Action<> done) {
        if (auto* area = Mivaro::AreaController::Instance())
            area->ClearTask(taskId, std::move(done));
        else if (done)
            done();
    };
    f->openAreaClear = [](int areaId, Action<> removed) {
        auto* host = Mivaro::RootCanvas::Instance();
        auto* window = host ? host->AddDialogPrefab<Mivaro::AreaClearWindow>(Mivaro::AreaClearWindow::PREFAB_PATH) : nullptr;
        if (!window) {
            if (removed) removed();
            return;
        }
        window->Open(areaId);
        // Moved only after the failure branch has returned: the callback is either called there or
        // handed to the window, not both.
        window->OnCanvasRemoved = std::move(removed);
    };
    f->loadArea = [] {
        if (auto* area = Mivaro::AreaController::Instance()) area->LoadArea();
    };
    f->showInterstitial = [] {
        if (auto* ads = Mivaro::AdManager::Existing()) ads->ShowInterstitial();
    };
    f->showReviewConfirm = [] {
        if (auto* host = Mivaro::RootCanvas::Instance()) host->ShowReviewConfirm();
    };
    f->showMessageWithKey = [](const std::string& key) {
        if (auto* host = Mivaro::RootCanvas::Instance()) host->ShowDialogOkWithKey(key, nullptr);
    };
    f->allAreaFinished = [] {
        if (auto* gc = Pelloran::GameController::Instance()) gc->OpenLadder();
    };
    return f;
}

}  // namespace Content
