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
  // One answer as typed, without its line end and cut to 255 characters; no value at the
  // end of input.
  [[nodiscard]] virtual std::optional<std::string> ReadLine() = 0;
};

// Standard output and standard input. The terminal stays in its own (cooked) mode, so the
// sysop edits an answer with the terminal's line editing and sees it echoed in the colour
// last selected.
// A CR or a LF ends an answer, as Enter does (CR LF, as a DOS text file piped in ends its
// lines, is one end); other control bytes are not stored, so no answer can hold a line end
// that would split the configuration file.
class StdioConsole : public SetupConsole {
 public:
  void Write(std::string_view bytes) override;
  [[nodiscard]] std::optional<std::string> ReadLine() override;

 private:
  bool Fill();  // more bytes from standard input; false at its end
  std::string buffer_;
  std::size_t next_ = 0;
  bool afterCr_ = false;  // a LF next is the rest of that line end
};

}  // namespace kestrine::setup
