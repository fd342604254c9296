/*
 * Compares the lock count a CDataLocker keeps for itself with whether another thread can take the
 * section. The two are checked together because the count alone does not show that the section is
 * really held or released.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/quilstone/CDataLocker.h"

namespace {

bool FreeForAnotherThread(CCriticalSection& section) {
  bool taken = false;
  // The section is re-entrant, so a try on the holder's own thread would succeed. Joining first
  // makes taken ready to read.
  std::thread([&] {
    taken = section.Lock(0) != FALSE;
    if (taken) section.Unlock();
  }).join();
  return taken;
}

TEST(DataLocker, HoldsTheSectionAsOftenAsItLocked) {
  CCriticalSection section;
  {
    CDataLocker locker(section);
    EXPECT_EQ(locker.GetLockCount(), 1);
    locker.Lock();  // re-entrant on the same thread
    EXPECT_EQ(locker.GetLockCount(), 2);
    EXPECT_FALSE(FreeForAnotherThread(section));
    locker.UnLock();
    EXPECT_FALSE(FreeForAnotherThread(section));
  }
  // Leaving the scope gave back the one lock still counted.
  EXPECT_TRUE(FreeForAnotherThread(section));
}

TEST(DataLocker, DeferredLockAndSpareUnlocks) {
  CCriticalSection section;
  CDataLocker locker(section, false);
  EXPECT_EQ(locker.GetLockCount(), 0);
  EXPECT_TRUE(FreeForAnotherThread(section));
  locker.UnLock();  // holds nothing: no effect
  EXPECT_EQ(locker.GetLockCount(), 0);
  locker.Lock();
  EXPECT_FALSE(FreeForAnotherThread(section));
  locker.UnLock();
  EXPECT_TRUE(FreeForAnotherThread(section));
}

TEST(DataLocker, NestedGuardsOnOneThread) {
  CCriticalSection section;
  CDataLocker outer(section);
  {
    CDataLocker inner(section);
    // The count belongs to the guard, not the section.
    EXPECT_EQ(inner.GetLockCount(), 1);
  }
  EXPECT_FALSE(FreeForAnotherThread(section));
  outer.UnLock();
  EXPECT_TRUE(FreeForAnotherThread(section));
}

}  // namespace
