/*
 * Raises real signals in the test process and checks what a hang-up leaves behind: a mark with the
 * signal's number, and a descriptor that turns readable so that a poll wakes. Both belong to the
 * whole process, so the fixture clears them before and after each signal.
 */
#include "door/terminal/hangup_signals.h"

#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace kestrine::terminal {
namespace {

bool WakeFdReadable() {
  // The timeout of 0 only looks and does not wait. Nothing is read, so the descriptor stays as it
  // was.
  pollfd entry{HangupWakeFd(), POLLIN, 0};
  return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

class HangupSignalsTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    InstallHangupSignals();
    InstallHangupSignals();  // twice does no harm
    ResetHangup();
  }
  void TearDown() override { ResetHangup(); }
};

TEST_P(HangupSignalsTest, TheSignalMarksAHangUpAndWakesAPoll) {
  ASSERT_GE(HangupWakeFd(), 0);
  EXPECT_FALSE(HangupSignalled());
  EXPECT_FALSE(WakeFdReadable());

  ASSERT_EQ(raise(GetParam()), 0);  // the program lives on
  EXPECT_TRUE(HangupSignalled());
  EXPECT_EQ(HangupSignalNumber(), GetParam());
  EXPECT_TRUE(WakeFdReadable());

  // The reset has to empty the descriptor too, or later polls would go on waking for a hang-up
  // already dealt with.
  ResetHangup();
  EXPECT_FALSE(HangupSignalled());
  EXPECT_FALSE(WakeFdReadable());
}

INSTANTIATE_TEST_SUITE_P(Signals, HangupSignalsTest, ::testing::Values(SIGHUP, SIGTERM, SIGINT, SIGQUIT),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

TEST(HangupSignals, AStopFromTheKeyboardIsIgnored) {
  InstallHangupSignals();
  ResetHangup();
  ASSERT_EQ(raise(SIGTSTP), 0);  // were it not ignored, the test would stop here
  EXPECT_FALSE(HangupSignalled());
}

TEST(HangupSignals, AWriteToALineThatHasGoneFailsInsteadOfEndingTheProgram) {
  InstallHangupSignals();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  char byte = 'x';
  // Under the default action for SIGPIPE this write would end the process.
  EXPECT_EQ(write(fds[1], &byte, 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(fds[1]);
  EXPECT_FALSE(HangupSignalled());  // a broken pipe alone is not the hang-up signal
}

}  // namespace
}  // namespace kestrine::terminal
