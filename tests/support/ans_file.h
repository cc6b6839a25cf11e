#pragma once
// A screen model as a plain code page 437 ANSI file, the kind BBS art is kept in: each row
// placed with a cursor position and drawn cell by cell, colours as ANSI.SYS takes them (a full
// reset, then bright, blink and the two colours), so any ANSI viewer shows the screen as the
// caller saw it.
#include <string>

#include "door/terminal/screen_model.h"

namespace kestrine::testing {

std::string AnsFile(const terminal::ScreenModel& screen);

}  // namespace kestrine::testing
