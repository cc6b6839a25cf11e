#pragma once
// A program run on a pseudo-terminal, the way a person at a terminal would run it: the test
// reads what the program shows and types at it. The terminal starts in its usual cooked
// mode (line editing, echo, CR typed as the line end).
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kestrine::testing {

class PtySession {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

  struct Options {
    std::filesystem::path workDir = ".";
    std::vector<std::string> args;  // after the program's own name
    unsigned short rows = 25;
    unsigned short columns = 80;
  };

  // Starts program (a path) on a new terminal; throws std::runtime_error when it cannot.
  PtySession(const std::filesystem::path& program, const Options& options);
  ~PtySession();  // a program still running is killed
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types bytes at the terminal ("\r" is the Enter key).
  void Write(std::string_view bytes);
  // The end-of-input key (Ctrl-D); at the start of a line the program reads end of input.
  void SendEndOfInput() { Write("\x04"); }
  // A signal to the program, as a sysop's kill or a supervisor sends it.
  void Signal(int signal) const;

  // Reads until pattern appears in what the program showed after the previous match, and
  // returns that stretch up to and including the pattern. No value when the time runs out
  // or the program closes its terminal first.
  std::optional<std::string> ReadUntil(std::string_view pattern, std::chrono::milliseconds timeout = kDefaultTimeout);
  bool WaitFor(std::string_view pattern, std::chrono::milliseconds timeout = kDefaultTimeout) {
    return ReadUntil(pattern, timeout).has_value();
  }
  // Reads until everything shown so far satisfies done; false when the time runs out or the
  // program closes its terminal first.
  bool WaitUntil(const std::function<bool(const std::string& output)>& done,
                 std::chrono::milliseconds timeout = kDefaultTimeout);

  // Reads to the end of the program's output and waits for it to end: its exit code, or
  // 128 plus the signal that ended it. No value (and the program is killed) when it has not
  // closed its terminal within the timeout.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = kDefaultTimeout);

  // Everything the program has shown so far, and what it showed after the last match.
  const std::string& output() const { return output_; }
  std::string Unmatched() const { return output_.substr(mark_); }

 private:
  // Waits up to the deadline for more output; false once the terminal's far side is closed
  // or the time is up.
  bool ReadMore(std::chrono::steady_clock::time_point deadline);
  void Reap();

  std::string program_;
  int master_ = -1;
  pid_t child_ = -1;
  bool closed_ = false;  // the program's side of the terminal is closed
  bool reaped_ = false;
  std::optional<int> exitCode_;
  std::string output_;
  std::size_t mark_ = 0;
};

}  // namespace kestrine::testing
