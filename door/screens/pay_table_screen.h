#pragma once
// The pay table as the View Values screen shows it.
#include "door/terminal/terminal.h"

namespace kestrine::screens {

// The nine pay-table lines over the right-hand panel; the cursor is left at (34, 11).
void ShowPayTable(terminal::Terminal& terminal);

}  // namespace kestrine::screens
