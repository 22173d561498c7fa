/*
 * These tests post notices to StorageNotices, a store shared by the whole process, and check what
 * TakeAll hands back. The store keeps the first notice of a kind and ignores later ones, and
 * taking the notices does not lift that block; only Reset does. The fixture therefore resets
 * before and after a test, so that a kind used in one test can be posted again in the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/StorageNotices.h"

using Mivaro::StorageNotice;
using Mivaro::StorageNoticeKind;
using Mivaro::StorageNotices;

class StorageNoticesTest : public ::testing::Test {
protected:
    void SetUp() override { StorageNotices::Reset(); }
    void TearDown() override { StorageNotices::Reset(); }
};

TEST_F(StorageNoticesTest, FirstOfEachKindIsKeptInPostingOrderAndTakenOnce) {
    StorageNotices::Post(StorageNoticeKind::SaveFailed, "No space left on device");
    StorageNotices::Post(StorageNoticeKind::SaveUnreadable, "com.telquin.dat");
    StorageNotices::Post(StorageNoticeKind::SaveFailed, "Read-only file system");
    auto taken = StorageNotices::TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].kind, StorageNoticeKind::SaveFailed);
    EXPECT_EQ(taken[0].detail, "No space left on device");
    EXPECT_EQ(taken[1].kind, StorageNoticeKind::SaveUnreadable);
    EXPECT_EQ(taken[1].detail, "com.telquin.dat");
    EXPECT_TRUE(StorageNotices::TakeAll().empty());

    // A kind already shown this run is not shown again, even after it was taken.
    StorageNotices::Post(StorageNoticeKind::SaveFailed, "again");
    StorageNotices::Post(StorageNoticeKind::SaveNotPermitted, "Permission denied");
    taken = StorageNotices::TakeAll();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].kind, StorageNoticeKind::SaveNotPermitted);
}

TEST_F(StorageNoticesTest, ResetStartsAFreshRun) {
    StorageNotices::Post(StorageNoticeKind::SaveFailed, "first");
    StorageNotices::Reset();
    EXPECT_TRUE(StorageNotices::TakeAll().empty());
    StorageNotices::Post(StorageNoticeKind::SaveFailed, "second");
    auto taken = StorageNotices::TakeAll();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].detail, "second");
}

TEST_F(StorageNoticesTest, ConcurrentPostsKeepOneNoticePerKind) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Starting at t spreads the kinds: thread 0 posts 0, 1, 2, 0 and thread 1 posts 1, 2, 0,
        // 1, so different threads race to be first with the same kind.
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                StorageNotices::Post(static_cast<StorageNoticeKind>((t + i) % 3), std::to_string(t));
        });
    }
    for (auto& th : threads) th.join();
    // Taken only after the joins, so no post can arrive between taking and counting.
    auto taken = StorageNotices::TakeAll();
    ASSERT_EQ(taken.size(), 3u);
    std::vector<bool> seen(3, false);
    // The kind serves as an index, which relies on the enumerators having the values 0 to 2.
    for (const auto& n : taken) seen[static_cast<int>(n.kind)] = true;
    EXPECT_EQ(seen, std::vector<bool>(3, true));
}
