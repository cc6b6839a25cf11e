#pragma once
// A text file's screen (code page 437 with ANSI sequences) made fit for the sysop's terminal.
#include <string>
#include <string_view>

namespace kestrine::setup {

// The bytes re-composed for a UTF-8 terminal: characters as UTF-8, and of the escape
// sequences only the ones a DOS console knows (colours, cursor placing and moves, save and
// restore, clear screen, clear to end of line), each written anew by this program. Every
// other sequence and control byte is dropped, so a file can never command the terminal.
// A Ctrl-Z ends the text.
std::string SafeScreenText(std::string_view cp437Text);

}  // namespace kestrine::setup
