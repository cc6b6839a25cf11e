// The real door on files kestrine-admin has changed: a newcomer after a delete is never given
// the number of a player still there, whom challenges name by number.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "admin/exit_status.h"
#include "door/players/player_file.h"
#include "tests/admin/admin_rig.h"
#include "tests/support/door_line.h"

namespace kestrine::admin {
namespace {

using namespace kestrine::admin::testing;
using namespace kestrine::testing;

TEST(DoorAfterAdmin, ANewcomerAfterADeleteGetsAFreshNumber) {
  BbsDirectory dir;
  dir.Write("KESTUSER.DAT", PlayerBytes({{1, "Ann Lee", 500}, {2, "Bob Ray", 300}, {3, "Cy Young", 120}}));
  ASSERT_EQ(RunAdminIn(dir, {"delete", "Ann Lee", "--yes"}).status, kDone);
  dir.SetCaller("DEE", "DEE");
  {
    DoorLine door(dir.path());
    ASSERT_TRUE(SignOnToMainMenu(door, CallerKind::New));
    ASSERT_TRUE(QuitFromMainMenu(door));
  }
  const players::PlayerTable table = players::DecodePlayerFile(dir.Read("KESTUSER.DAT"));
  ASSERT_EQ(table.count(), 3);
  std::set<int> numbers;
  for (const players::PlayerRecord& record : table.players()) numbers.insert(record.number);
  // Count + 1 would have been 3, Cy's.
  EXPECT_EQ(numbers, (std::set<int>{2, 3, 4}));
}

}  // namespace
}  // namespace kestrine::admin
