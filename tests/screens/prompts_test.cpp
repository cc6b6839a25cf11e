/*
 * Types keys at the two Enter prompts and checks which of them end the wait, what is sent and what
 * stays unread.
 */
#include "door/screens/prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/door_rig.h"

namespace kestrine::screens {
namespace {

using kestrine::testing::DoorRig;
using kestrine::testing::Mode;

class PressEnterTest : public ::testing::TestWithParam<Mode> {};

TEST_P(PressEnterTest, ShowsItsPromptAndWaitsForEnterAlone) {
  DoorRig rig(GetParam());
  // Letters, a blank and a lone escape come first; only the closing Enter may end the wait.
  rig.PlayerTypes("ab q\x1b\r");
  PressEnter(rig.terminal, 27, 12);
  EXPECT_EQ(rig.LocalScreen().RowText(12).substr(26, 24), "Press Enter to Continue ");
  // Nothing typed is echoed: the cursor stays after the prompt.
  EXPECT_EQ(rig.console.CursorColumn(), 27 + 23);
  // Only a remote caller is sent bytes to compare; the local screen is checked in both modes.
  if (GetParam() == Mode::Remote) {
    EXPECT_EQ(rig.Sent(), "\x1b[12;27H\x1b[36mPress Enter to Continue");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PressEnterTest, ::testing::Values(Mode::Remote, Mode::Local),
                         [](const ::testing::TestParamInfo<Mode>& param) {
                           return std::string(param.param == Mode::Remote ? "Remote" : "Local");
                         });

TEST(PressEnterOrQuitTest, EnterOrQInEitherCase) {
  struct Case {
    std::string keys;
    bool quit;
    // Shows that the prompt stops reading at the key that answers it.
    std::string left;  // keys still waiting afterwards
  };
  // In the last case the up arrow's escape sequence must be passed over without counting as an
  // answer.
  const Case cases[] = {
      {"x\rz", false, "z"}, {"xqz", true, "z"}, {"Q\r", true, "\r"}, {"\r", false, ""}, {"\x1b[A\r", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    DoorRig rig;
    rig.line.SendNow(c.keys);
    EXPECT_EQ(PressEnterOrQuit(rig.terminal, 27, 12), c.quit);
    EXPECT_EQ(rig.Sent(), "\x1b[12;27H\x1b[36mPress <ENTER> to Continue <Q> Quit");
    // Takes as many keys as should remain, so a prompt that read too far fails here.
    EXPECT_EQ(rig.TakeKeys(static_cast<int>(c.left.size())), c.left);
  }
}

}  // namespace
}  // namespace kestrine::screens
