#pragma once
// Today's top players for the BBS's bulletin menu and its web page: one screen of the door,
// in three files made from the same screen model, so that they always show the same thing.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/file_system.h"
#include "door/players/player_table.h"

namespace kestrine::bulletin {

struct Bulletins {
  std::string ansi;   // kestrine.ans: code page 437 bytes with ANSI colour, for the BBS's bulletin menu
  std::string ascii;  // kestrine.asc: plain ASCII, no escapes
  std::string html;   // kestrine.html: standalone page, the same screen as a <pre> with the 16 colours as CSS
};

inline constexpr std::string_view kAnsiFileName = "kestrine.ans";
inline constexpr std::string_view kAsciiFileName = "kestrine.asc";
inline constexpr std::string_view kHtmlFileName = "kestrine.html";

// The top `top` players by bank and by winning average, drawn with the door's own look. Only
// players with minHands hands played or more are ranked by average (one who has played no
// hand never is). top is taken as at least 1 and at most kMostShown (bulletin_screen.h),
// which is what one screen holds.
Bulletins DrawBulletins(const players::PlayerTable& players, int top, int minHands, std::string_view bbsName,
                        const DateTime& when);

// Writes the three files into dir (kestrine.ans, kestrine.asc, kestrine.html), each replaced whole
// (ReplaceFileContents, common/file_replace.h); returns the first failure. The files after a
// failure are not written, so each stays as it was or is wholly new.
Status WriteBulletins(FileSystem& files, const std::filesystem::path& dir, const Bulletins& bulletins);

}  // namespace kestrine::bulletin
