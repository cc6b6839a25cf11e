#include "door/screens/prompt_row.h"

#include <string>

namespace kestrine::screens {

void RestoreShading(terminal::Terminal& terminal, const char* colours) {
  terminal.WriteAt(27, 12, std::string(colours) + std::string(39, '\xB0'));
}

}  // namespace kestrine::screens
