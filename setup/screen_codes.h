#pragma once
// The escape sequences the setup program composes for the sysop's terminal.
#include <string>
#include <string_view>

namespace kestrine::setup {

inline constexpr std::string_view kClearScreen = "\x1B[0m\x1B[2J\x1B[H";
inline constexpr std::string_view kPromptColour = "\x1B[0;35m";      // magenta
inline constexpr std::string_view kAnswerColour = "\x1B[0;32m";      // green
inline constexpr std::string_view kFinishedColour = "\x1B[0;1;32m";  // light green
inline constexpr std::string_view kNormalColour = "\x1B[0m";
inline constexpr std::string_view kBell = "\x07";
inline constexpr std::string_view kEraseToEndOfLine = "\x1B[K";

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// The cursor to a column and row counted from 1.
std::string CursorTo(int column, int row);

}  // namespace kestrine::setup
