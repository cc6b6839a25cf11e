#pragma once
// Row 12 from column 27: the place of the screens' prompts, over a shaded bar.
#include "door/terminal/terminal.h"

namespace kestrine::screens {

// The shading of row 12 from column 27 that a prompt there covered.
void RestoreShading(terminal::Terminal& terminal, const char* colours);

}  // namespace kestrine::screens
