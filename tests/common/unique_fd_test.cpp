/*
 * Checks when an owner of a file descriptor closes it, by asking the system whether the number is
 * still open. Each test gets a new pipe from the fixture, hands one or both ends to owners, and
 * looks at the ends again after the owner is destroyed, reset, released or moved from. An end that
 * no owner closed is left to the fixture.
 */
#include "common/unique_fd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace kestrine {
namespace {

// Both ends of a pipe, closed by hand at the end whatever the test left open, so that the
// descriptors the test looks at are never reused behind its back.
class UniqueFdTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(ends_), 0); }
  void TearDown() override {
    for (int fd : ends_) {
      if (IsOpen(fd)) ::close(fd);
    }
  }
  // F_GETFD only reads the descriptor's flags, so asking changes nothing; it fails for a closed
  // number and for -1.
  static bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

  int readEnd() const { return ends_[0]; }
  int writeEnd() const { return ends_[1]; }

 private:
  // If the pipe cannot be made, these stay -1 and TearDown, which still runs, closes nothing.
  int ends_[2] = {-1, -1};
};

TEST_F(UniqueFdTest, ClosesWhenItGoes) {
  {
    UniqueFd owner(readEnd());
    EXPECT_TRUE(owner);
    EXPECT_EQ(owner.get(), readEnd());
    EXPECT_TRUE(IsOpen(readEnd()));
  }
  EXPECT_FALSE(IsOpen(readEnd()));
  EXPECT_TRUE(IsOpen(writeEnd()));
}

TEST_F(UniqueFdTest, ResetClosesTheOldDescriptorAndHoldsTheNew) {
  UniqueFd owner(readEnd());
  owner.reset(writeEnd());
  EXPECT_FALSE(IsOpen(readEnd()));
  EXPECT_TRUE(IsOpen(writeEnd()));
  EXPECT_EQ(owner.get(), writeEnd());

  owner.reset();
  EXPECT_FALSE(IsOpen(writeEnd()));
  EXPECT_FALSE(owner);
  EXPECT_EQ(owner.get(), -1);
}

TEST_F(UniqueFdTest, ResetToTheDescriptorHeldKeepsItOpen) {
  UniqueFd owner(readEnd());
  // Closing the old descriptor without comparing first would leave the owner holding a closed
  // number.
  owner.reset(readEnd());
  EXPECT_TRUE(IsOpen(readEnd()));
  EXPECT_EQ(owner.get(), readEnd());
}

TEST_F(UniqueFdTest, ReleaseHandsTheDescriptorOverOpen) {
  // Declared outside the block so that it can be checked after the emptied owner has been
  // destroyed.
  int released = -1;
  {
    UniqueFd owner(readEnd());
    released = owner.release();
    EXPECT_FALSE(owner);
  }
  EXPECT_EQ(released, readEnd());
  EXPECT_TRUE(IsOpen(readEnd()));
}

TEST_F(UniqueFdTest, MovesLeaveTheSourceEmptyAndCloseOnlyWhatTheTargetHeld) {
  UniqueFd source(readEnd());
  UniqueFd constructed(std::move(source));
  EXPECT_FALSE(source);
  EXPECT_EQ(constructed.get(), readEnd());

  UniqueFd assigned(writeEnd());
  assigned = std::move(constructed);
  EXPECT_FALSE(constructed);
  EXPECT_FALSE(IsOpen(writeEnd())) << "the target's own descriptor is closed";
  EXPECT_TRUE(IsOpen(readEnd()));
  EXPECT_EQ(assigned.get(), readEnd());

  // Through the reference, source and target are one object: closing the target's descriptor first
  // would lose the one being moved.
  UniqueFd& same = assigned;
  assigned = std::move(same);
  EXPECT_TRUE(IsOpen(readEnd())) << "moving onto itself keeps the descriptor";
  EXPECT_EQ(assigned.get(), readEnd());
}

TEST_F(UniqueFdTest, AnEmptyOwnerClosesNothing) {
  UniqueFd empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.get(), -1);
  // -1 is what a failed open returns, so such an owner counts as empty.
  UniqueFd failedOpen(-1);
  EXPECT_FALSE(failedOpen);
  failedOpen = std::move(empty);
  failedOpen.reset();
  EXPECT_TRUE(IsOpen(readEnd()));
  EXPECT_TRUE(IsOpen(writeEnd()));
}

}  // namespace
}  // namespace kestrine
