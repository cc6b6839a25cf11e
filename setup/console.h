#pragma once
// The sysop's terminal as the setup program uses it: bytes out, whole typed lines in.
#include <optional>
#include <string>
#include <string_view>

namespace kestrine::setup {

class SetupConsole {
 public:
  virtual ~SetupConsole() = default;
  virtual void Write(std::string_view bytes) = 0;
  // One line as typed, without its line end and cut to 255 characters; no value at the
  // end of input.
  virtual std::optional<std::string> ReadLine() = 0;
};

// Standard output and standard input. The terminal stays in its own (cooked) mode, so the
// sysop edits an answer with the terminal's line editing and sees it echoed in the colour
// last selected.
class StdioConsole : public SetupConsole {
 public:
  void Write(std::string_view bytes) override;
  std::optional<std::string> ReadLine() override;
};

}  // namespace kestrine::setup
