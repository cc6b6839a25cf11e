/*
 * Checks the byte strings that draw cards, first against pictures written out by hand and then by
 * rules that hold across the deck. For the written cases, Face turns a card's name into the key
 * for the lookup, while Picture turns the escaped rows into bytes and joins them with cursor
 * moves. WithoutSuit masks what differs between suits so that pictures of one rank can be compared
 * directly. The last test feeds each picture to a screen model and inspects the cells it leaves,
 * which catches a wrong cursor move as well as a wrong symbol.
 */
#include "door/screens/card_pictures.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "tests/poker/poker_text.h"
#include "tests/support/caller_screen.h"

namespace kestrine::poker {
namespace {

// The screens that draw the game.
using namespace kestrine::screens;

using testing::Escaped;
using testing::Face;

// The seven rows of a card joined the way the pictures move from row to row.
std::string Picture(const std::array<std::string_view, 7>& rows) {
  std::string picture;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A row prints 11 cells, so the cursor goes back 11 and down one to reach the start of the
    // next: from column 68 to 79 and back to 68. Nothing follows the last row, which leaves the
    // cursor just right of the card.
    if (i > 0) picture += "\x1b[11D\x1b[B";
    picture += Escaped(rows[i]);
  }
  return picture;
}

struct PictureCase {
  std::string_view name;
  std::string_view card;
  // Raw strings in the notation of Escaped, which takes exactly two hex digits after \x, so \x034
  // is the suit byte 03 and then the digit 4; an ordinary literal would read on into the 4. A
  // backslash in the drawing is written \x5C, as a bare one would start an escape.
  std::array<std::string_view, 7> rows;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// Leaving out the escape sequences, each row fills 11 cells. The ten's label takes two cells, so
// its edge has seven line characters where the other ranks have eight: 1 + 2 + 7 + 1 against 1 + 1
// + 8 + 1. The colour is set once in the first row and reset at the end of the last.
constexpr PictureCase kPictureCases[] = {
    {"FourOfHearts", "4H",
     {R"(\e[0;31;47m\x034\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3         \xB3)",
      R"(\xB3  \x03   \x03  \xB3)", R"(\xB3         \xB3)", R"(\xB3  \x03   \x03  \xB3)",
      R"(\xB3         \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC44\x03\e[0m)"}},
    {"TwoOfDiamonds", "2D",
     {R"(\e[0;31;47m\x042\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3         \xB3)",
      R"(\xB3   \x04     \xB3)", R"(\xB3         \xB3)", R"(\xB3      \x04  \xB3)",
      R"(\xB3         \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC42\x04\e[0m)"}},
    {"SevenOfClubs", "7C",
     {R"(\e[0;30;47m\x0F7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3 \x0F     \x0F \xB3)",
      R"(\xB3         \xB3)", R"(\xB3 \x0F  \x0F  \x0F \xB3)", R"(\xB3         \xB3)",
      R"(\xB3 \x0F     \x0F \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC47\x0F\e[0m)"}},
    {"NineOfSpades", "9S",
     {R"(\e[0;30;47m\x069\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3  \x06   \x06  \xB3)",
      R"(\xB3  \x06   \x06  \xB3)", R"(\xB3    \x06    \xB3)", R"(\xB3  \x06   \x06  \xB3)",
      R"(\xB3  \x06   \x06  \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC49\x06\e[0m)"}},
    {"TenOfSpades", "10S",
     {R"(\e[0;30;47m\x0610\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3  \x06   \x06  \xB3)",
      R"(\xB3  \x06 \x06 \x06  \xB3)", R"(\xB3         \xB3)", R"(\xB3  \x06 \x06 \x06  \xB3)",
      R"(\xB3  \x06   \x06  \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC410\x06\e[0m)"}},
    {"AceOfHearts", "AH",
     {R"(\e[0;31;47m\x03A\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3  _   _\x03\x03\xB3)",
      R"(\xB3 / \x5C / \x5C\x03\xB3)", R"(\xB3 \x5C  x  / \xB3)", R"(\xB3\x03 \x5C   /  \xB3)",
      R"(\xB3\x03\x03 \x5C_/   \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4A\x03\e[0m)"}},
    {"AceOfDiamonds", "AD",
     {R"(\e[0;31;47m\x04A\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3       \x04\x04\xB3)",
      R"(\xB3   /\x5C   \x04\xB3)", R"(\xB3  <  >   \xB3)", R"(\xB3\x04  \x5C/    \xB3)",
      R"(\xB3\x04\x04       \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4A\x04\e[0m)"}},
    {"AceOfClubs", "AC",
     {R"(\e[0;30;47m\x0FA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3       \x0F\x0F\xB3)",
      R"(\xB3  _()_  \x0F\xB3)", R"(\xB3 (_  _)  \xB3)", R"(\xB3\x0F  \xB3\xB3    \xB3)",
      R"(\xB3\x0F\x0F       \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4A\x0F\e[0m)"}},
    {"AceOfSpades", "AS",
     {R"(\e[0;30;47m\x06A\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3       \x06\x06\xB3)",
      R"(\xB3   /\x5C   \x06\xB3)", R"(\xB3  (__)   \xB3)", R"(\xB3\x06  \xB3\xB3    \xB3)",
      R"(\xB3\x06\x06       \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4A\x06\e[0m)"}},
    {"JackOfSpades", "JS",
     {R"(\e[0;30;47m\x06J\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3  \xB3   \x06\x06 \xB3)",
      R"(\xB3 \x5C/  _ \x06 \xB3)", R"(\xB3    /    \xB3)", R"(\xB3\x06 _/  /\x5C \xB3)",
      R"(\xB3\x06\x06    I  \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4J\x06\e[0m)"}},
    {"JackOfClubs", "JC",
     {R"(\e[0;30;47m\x0FJ\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3  \xB3   \x0F\x0F \xB3)",
      R"(\xB3 \x5C/  _ \x0F \xB3)", R"(\xB3    /    \xB3)", R"(\xB3\x0F _/  /\x5C \xB3)",
      R"(\xB3\x0F\x0F    I  \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4J\x0F\e[0m)"}},
    {"JackOfHearts", "JH",
     {R"(\e[0;31;47m\x03J\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3  \xB3   \x03\x03 \xB3)",
      R"(\xB3 \x5C/  __\x03 \xB3)", R"(\xB3    /    \xB3)", R"(\xB3\x03 _/  /\x5C \xB3)",
      R"(\xB3\x03\x03    I  \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4J\x03\e[0m)"}},
    {"QueenOfDiamonds", "QD",
     {R"(\e[0;31;47m\x04Q\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3 /\x5C   \x04\x04 \xB3)",
      R"(\xB3 \x5CX  _ \x04 \xB3)", R"(\xB3    /    \xB3)", R"(\xB3\x04 _/  X\x5C \xB3)",
      R"(\xB3\x04\x04    \x5C/ \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4Q\x04\e[0m)"}},
    {"KingOfClubs", "KC",
     {R"(\e[0;30;47m\x0FK\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF)", R"(\xB3 \xB3/   \x0F\x0F \xB3)",
      R"(\xB3 \xB3\x5C  _ \x0F \xB3)", R"(\xB3    /    \xB3)", R"(\xB3\x0F _/  \x5C\xB3 \xB3)",
      R"(\xB3\x0F\x0F    /\xB3 \xB3)", R"(\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4K\x0F\e[0m)"}},
};

class CardPictureBytes : public ::testing::TestWithParam<PictureCase> {};

TEST_P(CardPictureBytes, AreExactlyTheStoredText) {
  // Static, so the pictures are built once and shared by the cases that run in the same process.
  static const CardPictures pictures = BuildCardPictures();
  const PictureCase& c = GetParam();
  EXPECT_EQ(pictures.Of(Face(c.card)), Picture(c.rows));
}

INSTANTIATE_TEST_SUITE_P(Cards, CardPictureBytes, ::testing::ValuesIn(kPictureCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A picture with its colour sequence and suit symbols replaced by placeholders.
std::string WithoutSuit(std::string picture, Suit suit) {
  // Ordered by suit number, hearts, diamonds, clubs, spades. Suits count from 1, hence the minus
  // one at the lookup.
  constexpr std::array<char, kSuits> kSymbols = {'\x03', '\x04', '\x0F', '\x06'};
  std::string colour = suit <= kDiamonds ? "\x1b[0;31;47m" : "\x1b[0;30;47m";
  // The prefix is checked before it is replaced, because replace would overwrite whatever stands
  // there and could hide a wrong colour. An ASSERT can't be used here, as it needs a function that
  // returns void.
  EXPECT_EQ(picture.compare(0, colour.size(), colour), 0);
  picture.replace(0, colour.size(), "<colour>");
  for (char& c : picture) {
    if (c == kSymbols[suit - 1]) c = '*';
  }
  return picture;
}

TEST(CardPictures, SuitsOfOneRankDifferOnlyInColourAndSymbolExceptAcesAndJackOfHearts) {
  CardPictures pictures = BuildCardPictures();
  // Starts at 2 because rank 1 is the ace, whose drawing differs by suit and is handled below.
  for (Rank rank = 2; rank <= kKing; ++rank) {
    SCOPED_TRACE(::testing::Message() << "rank " << int(rank));
    std::string spades = WithoutSuit(pictures.Of(rank, kSpades), kSpades);
    EXPECT_EQ(WithoutSuit(pictures.Of(rank, kClubs), kClubs), spades);
    EXPECT_EQ(WithoutSuit(pictures.Of(rank, kDiamonds), kDiamonds), spades);
    // The jack of hearts has two underscores before the symbol in its third row where the other
    // jacks have an underscore and a blank.
    if (rank == kJack) {
      EXPECT_NE(WithoutSuit(pictures.Of(rank, kHearts), kHearts), spades);
    } else {
      EXPECT_EQ(WithoutSuit(pictures.Of(rank, kHearts), kHearts), spades);
    }
  }
  // Stops before spades, the last suit, which is the one the other three aces are compared with;
  // they are not compared with each other.
  for (Suit suit = 1; suit < kSuits; ++suit) {
    EXPECT_NE(WithoutSuit(pictures.Of(kAce, suit), suit), WithoutSuit(pictures.Of(kAce, kSpades), kSpades));
  }
}

// Each picture sent at column 68, row 15 of an empty screen covers exactly columns 68 to 78
// of rows 15 to 21 in its colours on white, and leaves the colour reset behind it.
TEST(CardPictures, EveryCardDrawsIntoItsElevenBySevenSlot) {
  CardPictures pictures = BuildCardPictures();
  constexpr std::array<uint8_t, kSuits> kSymbols = {0x03, 0x04, 0x0F, 0x06};
  for (Rank rank = 1; rank <= kKing; ++rank) {
    for (Suit suit = 1; suit <= kSuits; ++suit) {
      SCOPED_TRACE(::testing::Message() << "rank " << int(rank) << " suit " << int(suit));
      const std::string& picture = pictures.Of(rank, suit);
      // One length fits all cards: 10 bytes of colour, 7 rows of 11 cells, 6 moves of 8 bytes
      // between rows and 4 bytes of reset make 139.
      EXPECT_EQ(picture.size(), kCardPictureLength);

      kestrine::testing::CallerScreen screen;
      // The escape sequence names the row first and the column second, the reverse of the order At
      // takes.
      screen.Feed("\x1b[15;68H" + picture);
      uint8_t cardAttribute = suit <= kDiamonds ? 0x74 : 0x70;  // red or black on white
      // Mismatches are counted and checked once, so a misplaced picture gives one failure per card
      // and not one per cell.
      int wrong = 0;
      for (int row = 1; row <= terminal::ScreenModel::kRows; ++row) {
        for (int column = 1; column <= terminal::ScreenModel::kColumns; ++column) {
          bool inside = column >= 68 && column <= 78 && row >= 15 && row <= 21;
          const terminal::Cell& cell = screen.At(column, row);
          // Inside the slot only the colour is compared here, as the glyphs vary by card. Outside
          // it the whole cell must still be blank, so a stray character fails even in the default
          // colour.
          if (inside ? cell.attribute != cardAttribute : !(cell == terminal::Cell{})) ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0);
      // The suit symbol stands in the top left and bottom right corners; the other two corners and
      // the sides are box-drawing characters.
      EXPECT_EQ(screen.At(68, 15).glyph, kSymbols[suit - 1]);
      EXPECT_EQ(screen.At(78, 15).glyph, 0xBF);
      EXPECT_EQ(screen.At(68, 21).glyph, 0xC0);
      EXPECT_EQ(screen.At(78, 21).glyph, kSymbols[suit - 1]);
      for (int row = 16; row <= 20; ++row) {
        EXPECT_EQ(screen.At(68, row).glyph, 0xB3);
        EXPECT_EQ(screen.At(78, row).glyph, 0xB3);
      }
      EXPECT_EQ(screen.model().attribute(), 0x07);
      // 68 + 11 is 79, still on the same row because nothing is sent after the reset.
      EXPECT_EQ(screen.CursorColumn(), 79);
      EXPECT_EQ(screen.CursorRow(), 21);
    }
  }
}

}  // namespace
}  // namespace kestrine::poker
