/*
 * Checks that text is cut to a length limit, and that a fixed field of one length byte plus its
 * characters stays within its room.
 */
#include "common/pstring.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrine {
namespace {

TEST(ClampPString, CutsToTheLimit) {
  EXPECT_EQ(ClampPString(std::string(300, 'a')), std::string(255, 'a'));
  EXPECT_EQ(ClampPString(std::string(255, 'a')), std::string(255, 'a'));
  EXPECT_EQ(ClampPString("abcdef", 3), "abc");
  EXPECT_EQ(ClampPString("", 3), "");
}

TEST(PStringField, ReadsNoMoreThanItsRoomAndAssignsCleanly) {
  PStringField<5> field;
  field.raw = {9, 'a', 'b', 'c', 'd', 'e'};  // a length byte beyond the room
  EXPECT_EQ(field.Text(), "abcde");
  field.Assign("xy");
  // The c, d and e of the earlier text must be zeroed, not just hidden by the shorter length.
  EXPECT_EQ(field.raw, (std::array<uint8_t, 6>{2, 'x', 'y', 0, 0, 0}));
  field.Assign("longer than five");
  EXPECT_EQ(field.Text(), "longe");
  EXPECT_EQ(field.raw[0], 5);
}

}  // namespace
}  // namespace kestrine
