#pragma once
#include <string>
#include <vector>

namespace Mivaro {

// Problems with the save file that the player must be told of. The save layer posts them as they
// happen (possibly before any dialog exists); start-up takes them once the dialog host is up and
// shows each as a message box.
// SaveFromBackup: a damaged save file was replaced by its older backup. NoDataDirectory: there is
// no place to save at all, the run is not saved. RecordReset: the player's record could not be
// read and starts again. LadderReset: the ladder's progress could not be read and starts again.
enum class StorageNoticeKind {
    SaveUnreadable,
    SaveNotPermitted,
    SaveFailed,
    SaveFromBackup,
    NoDataDirectory,
    RecordReset,
    LadderReset
};

struct StorageNotice {
    StorageNoticeKind kind;
    std::string detail;  // the system's error text or the file's name
};

// Thread-safe. At most one notice of each kind is kept per run: the first one posted wins, and a
// kind already taken is not posted again until Reset().
class StorageNotices {
public:
    static void Post(StorageNoticeKind kind, std::string detail);
    // The pending notices in posting order; the list is emptied.
    static std::vector<StorageNotice> TakeAll();
    // Forgets pending and already posted notices (tests, a fresh run).
    static void Reset();
};

}  // namespace Mivaro
