/*
 * Builds the 52 card pictures as terminal strings and keeps them for lookup. A picture is a top
 * edge, five body rows and a bottom edge joined by cursor moves, so it can be drawn wherever the
 * cursor stands. Aces and court cards take their body from fixed drawings, 2 to 10 from the pip
 * layouts. TheCardPictures builds the set on first use and returns that same set afterwards.
 */
#include "door/screens/card_pictures.h"

#include <string_view>

namespace kestrine::screens {

using poker::kAce;
using poker::kHearts;
using poker::kJack;
using poker::kKing;
using poker::kQueen;
using poker::Rank;
using poker::Suit;
using poker::kRanks;
using poker::kSuits;


namespace {

// Eleven columns is the card's width, so each row has to print exactly that many characters for
// the next to line up.
constexpr std::string_view kRowBreak = "\x1b[11D\x1b[B";  // back to the card's left edge, one row down
constexpr std::string_view kColourReset = "\x1b[0m";
// The edges need only these two corners, because the suit symbol stands in the top left and bottom
// right.
constexpr char kHorizontal = '\xC4';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';

struct SuitLook {
  std::string_view colour;
  char symbol;
};

// Indexed by suit - 1. Clubs use character 15 of the code page, not the club symbol 5.
constexpr std::array<SuitLook, kSuits> kSuitLooks = {{
    {"\x1b[0;31;47m", '\x03'},
    {"\x1b[0;31;47m", '\x04'},
    {"\x1b[0;30;47m", '\x0F'},
    {"\x1b[0;30;47m", '\x06'},
}};

constexpr std::array<std::string_view, kRanks> kRankLabels = {"A", "2", "3", "4", "5", "6", "7",
                                                             "8", "9", "10", "J", "Q", "K"};

// Body rows 2 to 6 are drawn here in plain characters and translated when a picture is
// built: '|' is the vertical line \xB3 and '*' the suit's symbol.
using Body = std::array<std::string_view, 5>;

// Indexed by suit - 1: hearts, diamonds, clubs, spades.
constexpr std::array<Body, kSuits> kAceBodies = {{
    {"|  _   _**|", "| / \\ / \\*|", "| \\  x  / |", "|* \\   /  |", "|** \\_/   |"},
    {"|       **|", "|   /\\   *|", "|  <  >   |", "|*  \\/    |", "|**       |"},
    {"|       **|", "|  _()_  *|", "| (_  _)  |", "|*  ||    |", "|**       |"},
    {"|       **|", "|   /\\   *|", "|  (__)   |", "|*  ||    |", "|**       |"},
}};

constexpr Body kJackBody = {"|  |   ** |", "| \\/  _ * |", "|    /    |", "|* _/  /\\ |", "|**    I  |"};
constexpr std::string_view kJackOfHeartsRow3 = "| \\/  __* |";
constexpr Body kQueenBody = {"| /\\   ** |", "| \\X  _ * |", "|    /    |", "|* _/  X\\ |", "|**    \\/ |"};
constexpr Body kKingBody = {"| |/   ** |", "| |\\  _ * |", "|    /    |", "|* _/  \\| |", "|**    /| |"};

// Where the pips of the number cards 2 to 10 stand: for each body row, the inner positions
// 1 to 9 (position 1 being the card's column 2) that hold the suit symbol.
using PipRows = std::array<std::string_view, 5>;
// Indexed by rank - 2. The positions of a layout add up to the rank: 10 has 2 + 3 + 0 + 3 + 2.
constexpr std::array<PipRows, 9> kPipLayouts = {{
    {"", "4", "", "7", ""},                  // 2
    {"5", "", "5", "", "5"},                 // 3
    {"", "37", "", "37", ""},                // 4
    {"28", "", "5", "", "28"},               // 5
    {"37", "", "37", "", "37"},              // 6
    {"28", "", "258", "", "28"},             // 7
    {"37", "5", "37", "5", "37"},            // 8
    {"37", "37", "5", "37", "37"},           // 9
    {"37", "357", "", "357", "37"},          // 10
}};

// Checked while compiling, since a row one character short would shift the rows below it one
// column to the left.
constexpr bool RowsAreCardWide(const Body& body) {
  for (std::string_view row : body) {
    if (row.size() != kCardWidth) return false;
  }
  return true;
}
static_assert(RowsAreCardWide(kJackBody) && RowsAreCardWide(kQueenBody) && RowsAreCardWide(kKingBody));
static_assert(RowsAreCardWide(kAceBodies[0]) && RowsAreCardWide(kAceBodies[1]) &&
              RowsAreCardWide(kAceBodies[2]) && RowsAreCardWide(kAceBodies[3]));
static_assert(kJackOfHeartsRow3.size() == kCardWidth);

std::string Translate(std::string_view art, char symbol) {
  std::string row(art);
  for (char& c : row) {
    if (c == '|') c = '\xB3';
    else if (c == '*') c = symbol;
  }
  return row;
}

std::string PipRow(std::string_view positions, char symbol) {
  std::string row = "\xB3         \xB3";
  // The digit is used directly as the index, because index 0 is the left border: "37" puts symbols
  // in card columns 4 and 8.
  for (char position : positions) row[static_cast<std::size_t>(position - '0')] = symbol;
  return row;
}

std::array<std::string, 5> BodyRows(Rank rank, Suit suit) {
  char symbol = kSuitLooks[suit - 1].symbol;
  std::array<std::string, 5> rows;
  // Stays null for 2 to 10, which sends those ranks to PipRow.
  const Body* drawing = nullptr;
  if (rank == kAce) drawing = &kAceBodies[suit - 1];
  else if (rank == kJack) drawing = &kJackBody;
  else if (rank == kQueen) drawing = &kQueenBody;
  else if (rank == kKing) drawing = &kKingBody;

  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i] = drawing ? Translate((*drawing)[i], symbol) : PipRow(kPipLayouts[rank - 2][i], symbol);
  }
  // rows[0] is card row 2, so rows[1] is row 3.
  if (rank == kJack && suit == kHearts) rows[1] = Translate(kJackOfHeartsRow3, symbol);
  return rows;
}

std::string BuildPicture(Rank rank, Suit suit) {
  const SuitLook& look = kSuitLooks[suit - 1];
  std::string_view label = kRankLabels[rank - 1];
  // Symbol, label, line and corner together fill 11 columns: the line is 8 long for a
  // one-character label and 7 for "10".
  std::string line(kCardWidth - 2 - label.size(), kHorizontal);

  std::string picture;
  picture.reserve(kCardPictureLength);
  // The colour is set once and holds for the whole card, since the row breaks only move the
  // cursor.
  picture += look.colour;
  picture += look.symbol;
  picture += label;
  picture += line;
  picture += kTopRight;
  for (const std::string& row : BodyRows(rank, suit)) {
    picture += kRowBreak;
    picture += row;
  }
  picture += kRowBreak;
  picture += kBottomLeft;
  picture += line;
  picture += label;
  picture += look.symbol;
  picture += kColourReset;
  return picture;
}

}  // namespace

CardPictures BuildCardPictures() {
  CardPictures result;
  for (int rank = 1; rank <= kRanks; ++rank) {
    for (int suit = 1; suit <= kSuits; ++suit) {
      result.pictures[rank - 1][suit - 1] = BuildPicture(static_cast<Rank>(rank), static_cast<Suit>(suit));
    }
  }
  return result;
}

const CardPictures& TheCardPictures() {
  // A local static is initialised once, on the first call, and the reference stays valid until the
  // program exits.
  static const CardPictures pictures = BuildCardPictures();
  return pictures;
}

}  // namespace kestrine::screens
