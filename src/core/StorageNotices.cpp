#include "core/StorageNotices.h"

#include <mutex>

namespace Mivaro {

namespace {

struct NoticeState {
    std::mutex mutex;
    std::vector<StorageNotice> pending;
    unsigned postedKinds = 0;  // one bit per kind posted this run
};

// At namespace scope, so it outlives the save writer, whose last jobs run at exit.
NoticeState g_state;
NoticeState& State() { return g_state; }

unsigned Bit(StorageNoticeKind kind) { return 1u << static_cast<unsigned>(kind); }

}  // namespace

void StorageNotices::Post(StorageNoticeKind kind, std::string detail) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.postedKinds & Bit(kind)) return;
    s.postedKinds |= Bit(kind);
    s.pending.push_back({kind, std::move(detail)});
}

std::vector<StorageNotice> StorageNotices::TakeAll() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<StorageNotice> taken;
    taken.swap(s.pending);
    return taken;
}

void StorageNotices::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.pending.clear();
    s.postedKinds = 0;
}

}  // namespace Mivaro
