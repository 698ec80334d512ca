// Memory handles: size 0, clearing, copies and injected allocation failures.
#include <cstring>
#include <gtest/gtest.h>
#include "FrameworkHost/Services.hpp"
#include "GSRoot/BM.hpp"

namespace {

// Checks every test for leaks by comparing the host's count of live blocks before and after. The
// count belongs to the host, so it is compared with the value at the start and not with zero.
class Memory : public ::testing::Test {
protected:
  void SetUp() override {
    FrameworkHost::ResetFaults();
    baseline_ = FrameworkHost::LiveHandleCount();
  }
  void TearDown() override {
    FrameworkHost::ResetFaults();
    EXPECT_EQ(FrameworkHost::LiveHandleCount(), baseline_) << "a handle was left alive";
  }
  Int64 baseline_ = 0;
};

TEST_F(Memory, SizeZeroHandleIsARealHandle) {
  GSHandle empty = BMAllocateHandle(0, ALLOCATE_CLEAR, 0);
  // Size 0 must give a non-null handle to a non-null block, which leaves null free to mean
  // failure.
  ASSERT_NE(empty, nullptr);
  EXPECT_NE(*empty, nullptr);
  EXPECT_EQ(BMGetHandleSize(empty), 0);
  EXPECT_EQ(BMError(), NoError);

  GSHandle copy = nullptr;
  ASSERT_EQ(BMHandleToHandle(empty, &copy), NoError);
  ASSERT_NE(copy, nullptr);
  // Even with no bytes to copy, the copy is a handle of its own and needs its own kill.
  EXPECT_NE(copy, empty);
  EXPECT_EQ(BMGetHandleSize(copy), 0);

  // Growing from 0 to three doubles returns the same handle, since only the block behind it may
  // move. The content is therefore read through *empty again, and the last double must be 0.0
  // because the added bytes are cleared.
  ASSERT_EQ(BMReallocHandle(empty, 3 * sizeof(double), ALLOCATE_CLEAR, 0), empty);
  EXPECT_EQ(BMGetHandleSize(empty), static_cast<GSSize>(3 * sizeof(double)));
  EXPECT_EQ(reinterpret_cast<double*>(*empty)[2], 0.0);

  BMKillHandle(&empty);
  BMKillHandle(&copy);
  EXPECT_EQ(empty, nullptr);
  BMKillHandle(&empty);  // null is accepted
}

TEST_F(Memory, ClearedAndCopiedContent) {
  GSHandle cleared = BMAllocateHandle(64, ALLOCATE_CLEAR, 0);
  GSHandle raw = BMAllocateHandle(64, 0, 0);
  ASSERT_NE(cleared, nullptr);
  ASSERT_NE(raw, nullptr);
  char zeros[64] = {};
  EXPECT_EQ(std::memcmp(*cleared, zeros, 64), 0);
  // One non-zero byte among the 64 is enough here; it makes code that forgot ALLOCATE_CLEAR show
  // up.
  EXPECT_NE(std::memcmp(*raw, zeros, 64), 0) << "uncleared memory must not pass for cleared memory";

  // Only 10 bytes are written but all 64 are compared below, so the copy must carry the unwritten
  // rest as well.
  std::memcpy(*raw, "0123456789", 10);
  GSHandle copy = nullptr;
  ASSERT_EQ(BMHandleToHandle(raw, &copy), NoError);
  EXPECT_EQ(BMGetHandleSize(copy), 64);
  EXPECT_EQ(std::memcmp(*copy, *raw, 64), 0);
  for (GSHandle* h : {&cleared, &raw, &copy}) BMKillHandle(h);
}

TEST_F(Memory, InjectedFailures) {
  struct Case {
    // Counts allocations from 1, starting at the FailAllocation call; 0 means that none fails.
    // With persistent set, the later ones fail too: {2, true} lets the first through and stops the
    // other three.
    Int32 nth;
    bool persistent;
    bool expected[4];  // which of four allocations succeed
  };
  const Case cases[] = {
      {1, false, {false, true, true, true}},
      {3, false, {true, true, false, true}},
      {2, true, {true, false, false, false}},
      {0, false, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    FrameworkHost::FailAllocation(c.nth, c.persistent);
    GSHandle handles[4] = {};
    for (int i = 0; i < 4; ++i) {
      // Alternates two allocation functions to show that they share one counter. BMError must be
      // clean again after a success, so in the first case the error of allocation 0 is gone at
      // allocation 1.
      handles[i] = i % 2 == 0 ? BMAllocateHandle(16, ALLOCATE_CLEAR, 0) : BMhAll(0);
      EXPECT_EQ(handles[i] != nullptr, c.expected[i]) << "case " << c.nth << " allocation " << i;
      EXPECT_EQ(BMError() != NoError, !c.expected[i]);
    }
    // Slots whose allocation failed hold null, which BMKillHandle accepts.
    for (GSHandle& h : handles) BMKillHandle(&h);
    FrameworkHost::FailAllocation(0);
  }

  GSHandle source = BMAllocateHandle(8, ALLOCATE_CLEAR, 0);
  // Armed after source is made, or source itself would use up the failure. It works once, so it is
  // armed again before the realloc.
  FrameworkHost::FailAllocation(1);
  GSHandle copy = reinterpret_cast<GSHandle>(&source);  // must be set to null on failure
  EXPECT_NE(BMHandleToHandle(source, &copy), NoError);
  EXPECT_EQ(copy, nullptr);
  FrameworkHost::FailAllocation(1);
  // Null here does not mean that source is gone: the caller still owns it and must kill it.
  // Storing the result straight into source would lose the block.
  EXPECT_EQ(BMReallocHandle(source, 1024, 0, 0), nullptr);
  EXPECT_EQ(BMGetHandleSize(source), 8);  // the old block stays as it was
  BMKillHandle(&source);
  EXPECT_EQ(BMAllocateHandle(-1, 0, 0), nullptr);
  EXPECT_NE(BMError(), NoError);
}

TEST_F(Memory, PointersAndHeapBlocks) {
  GSPtr p = BMAllocatePtr(0, ALLOCATE_CLEAR, 0);
  ASSERT_NE(p, nullptr);
  // Pointers are counted along with handles, so the leak check in TearDown covers both.
  EXPECT_EQ(FrameworkHost::LiveHandleCount(), baseline_ + 1);
  BMKillPtr(&p);
  EXPECT_EQ(p, nullptr);
  // Standard malloc may return null for size 0; GS_malloc must not.
  void* block = GS_malloc(0);
  EXPECT_NE(block, nullptr);
  GS_free(block);
  GS_free(nullptr);
}

}  // namespace
