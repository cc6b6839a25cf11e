#include "bulletin/bulletin_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "door/players/ranking.h"
#include "door/screens/stats_screens.h"
#include "door/terminal/ansi_screen.h"

namespace kestrine::bulletin {

using players::PlayerRecord;
using players::PlayerTable;
using players::RankKey;

namespace {

// The frame's right side. Column 80 stays blank: a row that fills the width wraps by itself
// on a BBS terminal, and the CR LF after it in kestrine.ans would leave a blank row.
constexpr int kRight = 79;
constexpr int kInside = kRight - 2;
constexpr int kShownNameLength = 28;

// The door's panels: cyan sides, green-on-cyan shaded edges, labels in bright magenta.
constexpr std::string_view kFrameColour = "\x1b[0;36m";
constexpr std::string_view kEdgeColour = "\x1b[0;46;32m";
constexpr std::string_view kLabelColour = "\x1b[1;35m";
constexpr std::string_view kNoticeColour = "\x1b[0;1;33m";
// Top Winners' colours: the first place blinks, the others are bright.
constexpr std::string_view kFirstPlaceColour = "\x1b[1;5;35m";
constexpr std::string_view kOtherPlaceColour = "\x1b[0;1;31m";
constexpr players::RankingLineStyle kBankLine{"\x1b[36m  #", "\x1b[35m ", true};

struct Place {
  int place = 0;
  PlayerRecord record;
};

Real48 KeyOf(const PlayerRecord& record, RankKey key) {
  return key == RankKey::ByBank ? record.bank : players::WinningAverage(record);
}

// By winning average only players with minHands hands or more, which is at least 1 here: one
// who has played none has no average.
std::vector<Place> TopPlaces(const PlayerTable& players, RankKey key, int top, int minHands) {
  std::vector<PlayerRecord> ranked;
  for (const PlayerRecord& record : players.players()) {
    if (key == RankKey::ByBank || record.handsPlayed >= minHands) ranked.push_back(record);
  }
  PlayerTable table(std::move(ranked));
  players::RankPlayers(table, {}, key);
  std::vector<Place> places;
  for (int i = 1; i <= std::min(top, table.count()); ++i) {
    const bool tied = i > 1 && KeyOf(table.At(i), key) == KeyOf(table.At(i - 1), key);
    places.push_back({tied ? places.back().place : i, table.At(i)});
  }
  return places;
}

// The text cut after `cells` glyphs, its colour sequences kept; they take no room. Only the
// bulletin's own sequences hold an escape: names reach here screen-safe.
std::string FitCells(std::string_view text, int cells) {
  std::string fitted;
  int used = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b') {
      std::size_t end = i + 1;
      while (end < text.size() && !(text[end] >= '@' && text[end] <= '~' && end > i + 1)) ++end;
      fitted.append(text.substr(i, end + 1 - i));
      i = end;
    } else if (used < cells) {
      fitted += text[i];
      ++used;
    }
  }
  return fitted;
}

std::string SafeText(std::string_view text) {
  std::string safe = players::ScreenSafeName(text);
  std::replace(safe.begin(), safe.end(), '\0', ' ');
  return safe;
}

std::string DateText(const DateTime& when) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", when.year, when.month, when.day, when.hour,
                when.minute);
  return text;
}

std::string PlaceColour(int place) {
  return std::string(place == 1 ? kFirstPlaceColour : kOtherPlaceColour);
}

std::string AverageLine(const Place& entry) {
  std::string name = players::ShownName(entry.record);
  name.resize(kShownNameLength, ' ');
  // The names stay in the column of the bank list's, whose places keep them there the same way.
  std::string line = "\x1b[36m";
  line.append(entry.place >= 10 ? 1 : 2, ' ');
  line += "#" + std::to_string(entry.place) + "\x1b[35m " + name + "  " +
          screens::ThreeDecimalText(players::WinningAverage(entry.record));
  line += "\x1b[36m   " + std::to_string(entry.record.handsWon) + " of " +
          std::to_string(entry.record.handsPlayed) + " hands won";
  return line;
}

class Drawing {
 public:
  std::string text = "\x1b[0m\x1b[2J";

  void Edge(char glyph) {
    Start();
    text += kEdgeColour;
    text.append(kRight, glyph);
  }

  // A row between the frame's sides; what does not fit is cut.
  void Row(std::string_view inside) {
    Start();
    text += kFrameColour;
    text += "\xDB";
    text += FitCells(inside, kInside);
    text += "\x1b[" + std::to_string(row_) + ";" + std::to_string(kRight) + "H";
    text += kFrameColour;
    text += "\xDB";
  }

  // A rule across the frame with a label near its left end and, when given, another near its right.
  void Header(std::string_view label, std::string_view rightLabel) {
    auto labelled = [](std::string_view l) {
      return "\xB4 " + std::string(kLabelColour) + std::string(l) + std::string(kFrameColour) + " \xC3";
    };
    const int leftWidth = 3 + static_cast<int>(label.size()) + 4;
    const int rightWidth = rightLabel.empty() ? 0 : static_cast<int>(rightLabel.size()) + 4 + 3;
    std::string rule = "\xC4\xC4\xC4" + labelled(label);
    rule.append(static_cast<std::size_t>(std::max(kInside - leftWidth - rightWidth, 0)), '\xC4');
    if (!rightLabel.empty()) rule += labelled(rightLabel) + "\xC4\xC4\xC4";
    Row(rule);
  }

 private:
  void Start() {
    ++row_;
    text += "\x1b[" + std::to_string(row_) + ";1H";
  }
  int row_ = 0;
};

}  // namespace

terminal::ScreenModel DrawBulletinScreen(const PlayerTable& players, int top, int minHands,
                                         std::string_view bbsName, const DateTime& when) {
  top = std::clamp(top, 1, kMostShown);
  minHands = std::max(minHands, 1);
  Drawing drawing;
  drawing.Edge('\xDF');

  const std::string date = DateText(when);
  // One blank, the title bar and two blanks before the name; two blanks, the date and one
  // blank after it.
  const int nameRoom = std::max(kInside - 1 - 22 - 2 - 2 - static_cast<int>(date.size()) - 1, 0);
  std::string bbs = SafeText(bbsName).substr(0, static_cast<std::size_t>(nameRoom));
  bbs.resize(static_cast<std::size_t>(nameRoom) + 2, ' ');
  drawing.Row(" \x1b[45;37m  \x1b[1;33mThe Kestrine Poker  \x1b[0m  \x1b[1;32m" + bbs + std::string(kFrameColour) +
              date);

  const int count = players.count();
  drawing.Header("Richest Players", count == 0 ? "" : std::to_string(count) + (count == 1 ? " player" : " players"));
  const std::vector<Place> byBank = TopPlaces(players, RankKey::ByBank, top, minHands);
  if (byBank.empty()) drawing.Row(std::string(kNoticeColour) + "   No one has played yet.");
  for (const Place& entry : byBank) {
    drawing.Row(PlaceColour(entry.place) + players::RankingLine(entry.place, entry.record, kBankLine));
  }

  const std::string hands = std::to_string(minHands) + " hands";
  drawing.Header("Best Winning Average", minHands == 1 ? "" : "at least " + hands);
  const std::vector<Place> byAverage = TopPlaces(players, RankKey::ByWinningAverage, top, minHands);
  if (byAverage.empty()) {
    drawing.Row(std::string(kNoticeColour) + "   No one has played " + (minHands == 1 ? "a hand" : hands) + " yet.");
  }
  for (const Place& entry : byAverage) drawing.Row(PlaceColour(entry.place) + AverageLine(entry));
  drawing.Edge('\xDC');

  terminal::ScreenModel screen;
  terminal::AnsiScreen interpreter(screen);
  interpreter.Feed(drawing.text);
  return screen;
}

}  // namespace kestrine::bulletin
