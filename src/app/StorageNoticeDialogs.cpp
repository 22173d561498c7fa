/*
 * Turns queued storage notices into OK dialogs on the root canvas. Update empties the queue in one
 * go and opens one dialog per notice, with the text chosen by kind and any detail in brackets on a
 * second line.
 */
#include "app/StorageNoticeDialogs.h"

#include "core/StringManager.h"
#include "dialogs/RootCanvas.h"

namespace Mivaro {

const char* StorageNoticeDialogs::TextKey(StorageNoticeKind kind) {
    switch (kind) {
        case StorageNoticeKind::SaveUnreadable: return "ui_dialog_save_unreadable";
        case StorageNoticeKind::SaveNotPermitted: return "ui_dialog_save_not_permitted";
        case StorageNoticeKind::SaveFailed: return "ui_dialog_save_failed";
        case StorageNoticeKind::SaveFromBackup: return "ui_dialog_save_from_backup";
        case StorageNoticeKind::NoDataDirectory: return "ui_dialog_no_data_directory";
        case StorageNoticeKind::RecordReset: return "ui_dialog_record_reset";
        case StorageNoticeKind::LadderReset: return "ui_dialog_ladder_reset";
    }
    // Reached only by a value outside the listed kinds, which then gets the general text for a
    // failed save.
    return "ui_dialog_save_failed";
}

std::string StorageNoticeDialogs::Body(const StorageNotice& notice) {
    std::string body = StringManager::Find(TextKey(notice.kind));
    if (!notice.detail.empty()) body += "\n(" + notice.detail + ")";
    return body;
}

void StorageNoticeDialogs::Update() {
    RootCanvas* host = RootCanvas::Instance();
    // Leaving before TakeAll keeps the notices queued until a canvas exists to show them.
    if (!host) return;
    for (const StorageNotice& notice : StorageNotices::TakeAll()) host->ShowDialogOk(Body(notice), nullptr);
}

}  // namespace Mivaro
