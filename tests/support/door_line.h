#pragma once
// The real door on a real line. A BBS node's directory is laid out from the sample files, and
// a pseudo-terminal pair stands for the modem: its slave is the caller's line (linked as com1
// in the directory, the way a sysop links the real device), and the test plays the caller on
// the master side. The door runs as the BBS starts it: no arguments, in that directory, with
// no sysop terminal (standard input and output on /dev/null), unless the options put it on
// the line itself. Its standard error goes to a file the test keeps (or with the rest to the
// line, or where the options say), shown when the door crashes.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include "tests/support/caller_screen.h"
#include "tests/support/cursor_report.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf8_capture.h"

namespace kestrine::testing {

// A node's directory with the sample BBS in it: configuration, drop file, welcome text and
// the empty player and challenge files. The sample's settings file comes only when asked for:
// without it the door plays as it always has, which is what most tests expect of it.
class BbsDirectory {
 public:
  enum class SampleSettings { LeftOut, Included };
  explicit BbsDirectory(SampleSettings settings = SampleSettings::LeftOut);

  const std::filesystem::path& path() const { return dir_.path(); }

  // The drop file names this caller and gives the BBS's minutes for him; its other lines stay
  // the sample's.
  void SetCaller(std::string_view firstName, std::string_view lastName, int bbsMinutes = 60) const;

  void Write(std::string_view name, std::string_view bytes) const { dir_.Write(name, bytes); }
  std::string Read(std::string_view name) const { return dir_.Read(name); }
  bool Exists(std::string_view name) const;
  std::vector<std::string> Names() const { return dir_.Names(); }
  // The configuration's first line.
  std::string BbsName() const;

  // What a call leaves in the directory: the sample's files, the line's link, the log and the
  // lock file. Anything more (a save's temporary, a backup, a stray file) is a fault.
  static const std::vector<std::string> kNamesAfterACall;

 private:
  TempDir dir_;
};

// A day as the door writes it in a player's lastDate: month then day, no leading zeros.
std::string DateText(std::time_t when);
std::string TodayText();

// One run of the door on a line of its own.
class DoorLine {
 public:
  static constexpr std::chrono::milliseconds kTimeout{10000};

  struct Options {
    std::vector<std::string> args;  // after the program's name; none is a caller on the line
    std::string comLink = "com1";
    // Wait for the door's first output before returning: then the door has opened its line,
    // and the link may be pointed at another line for the next door in the same directory.
    // Off for a door in local mode, which sends the line nothing.
    bool awaitFirstOutput = true;
    std::string program = KESTRINE_DOOR_BINARY;
    // The door runs the way most Linux BBS packages run a native door: the line is its
    // standard input, output and error and its controlling terminal, and it is the session
    // leader. No link is made then: the directory's own comLink (to /dev/tty) names the line.
    bool lineOnStdio = false;
    // Where the door's standard error goes when it is not the line: empty for the test's own
    // file (standardError() reads it), else a path the door gets it opened on, write only
    // ("/dev/full" for one that no write reaches).
    std::string standardErrorPath;
    // How the caller's terminal answers the door's request for its cursor's position: as a
    // BBS terminal that reads code page 437, as one that reads UTF-8, or not at all.
    enum class Terminal { Cp437, Utf8, Silent };
    Terminal terminal = Terminal::Cp437;
  };

  // Opens the pseudo-terminal pair, gives the slave the cooked settings BBS software leaves on
  // a line, links the slave as comLink in dir (replacing an earlier link in one step) and
  // starts the door there. Throws std::runtime_error when any of that cannot be done.
  explicit DoorLine(const std::filesystem::path& dir) : DoorLine(dir, Options{}) {}
  DoorLine(const std::filesystem::path& dir, const Options& options);
  ~DoorLine();  // a door still running is killed
  DoorLine(const DoorLine&) = delete;
  DoorLine& operator=(const DoorLine&) = delete;

  // The caller types bytes.
  void Send(std::string_view bytes);
  // How many times the caller has typed so far.
  int sends() const { return sends_; }

  // A crash at a chosen moment of a scripted call: the door is killed (kill -9) delay after
  // the caller's send number send (counted from the start), the test sleeping meanwhile
  // while the door runs on. A number the script never reaches kills nothing.
  void PlanKill(int send, std::chrono::microseconds delay);
  // The crash now.
  void Kill();
  bool killed() const { return killed_; }

  // Reads until text appears in what arrived after the previous match. Fails, showing the
  // caller's screen, when the time runs out or the door ends first.
  ::testing::AssertionResult ReadUntil(std::string_view text, std::chrono::milliseconds timeout = kTimeout);
  // Reads until the caller's screen satisfies seen (what is described says what was awaited).
  ::testing::AssertionResult ReadUntil(const std::function<bool(const CallerScreen&)>& seen,
                                       std::string_view description, std::chrono::milliseconds timeout = kTimeout);

  // Everything the caller received, raw, and the same on the caller's screen.
  const std::string& received() const { return received_; }
  CallerScreen& screen();
  // What the door has written on its standard error, when that is the test's own file.
  std::string standardError() const;

  // The caller drops the line: the master side is closed.
  void HangUp();
  // A signal to the door, as BBS software sends when a caller has gone or a node stops.
  void Signal(int signal) const;
  // Goes on reading the line until the door has ended: its exit code, or 128 plus the signal
  // that ended it. No value when it is still running after the timeout (it is left running).
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = kTimeout);
  // The same for a caller who has stopped reading: nothing more is read from the line while
  // the door runs, so that what it sends fills the line's buffer and stays there.
  std::optional<int> WaitForExitUnread(std::chrono::milliseconds timeout);

  // The slave's settings now, and the ones it was given before the door started. A line the
  // caller has hung up has no settings to read: then no value.
  std::optional<termios> LineSettings() const;
  const termios& settingsBefore() const { return settingsBefore_; }
  const std::string& slavePath() const { return slavePath_; }
  // The directory the door runs in.
  const std::filesystem::path& directory() const { return dir_; }

 private:
  void Start(const std::filesystem::path& dir, const Options& options);
  void CloseDescriptors();
  enum class Got { Bytes, Nothing, Ended };
  // Waits up to the deadline for bytes from the door or its end.
  Got ReadMore(std::chrono::steady_clock::time_point deadline);
  // Takes whatever bytes are waiting without blocking.
  bool DrainWaiting();
  void Reap();
  ::testing::AssertionResult Failure(std::string_view awaited, bool ended) const;
  // Answers the requests for the cursor's position that have arrived, as the terminal would.
  void AnswerCursorRequests();

  int master_ = -1;
  int slave_ = -1;     // kept open: the line's settings stay readable, and the master never reads EIO early
  int exitPipe_ = -1;  // the door holds the write end, which closes when the door ends
  int errors_ = -1;    // the door's standard error, unless that is the line
  bool errorsOnLine_ = false;
  bool errorsKept_ = false;  // errors_ is the test's own file, to be read back
  std::string program_;
  pid_t child_ = -1;
  bool masterSilent_ = false;
  bool ended_ = false;
  bool reaped_ = false;
  int sends_ = 0;
  int killAtSend_ = 0;
  std::chrono::microseconds killDelay_{0};
  bool killed_ = false;
  std::optional<int> exitCode_;
  std::string slavePath_;
  std::filesystem::path dir_;
  termios settingsBefore_{};
  std::string received_;
  std::size_t mark_ = 0;
  CallerScreen screen_;
  Options::Terminal terminal_ = Options::Terminal::Cp437;
  CursorRequests cursorRequests_;
  Utf8Capture utf8_;           // the line as a UTF-8 terminal reads it
  CallerScreen utf8Screen_;    // and draws it
};

// The caller's side of the door's screens, each step waiting for the screen it answers (keys
// sent too early are thrown away where the door purges its input).
enum class CallerKind { New, Known };
// The ANSI notice (any key), the colour question (Y) and the title (a key stops the flash):
// up to the player lookup. atTitle, when given, is run at the title before its key goes.
using ScreenMoment = std::function<void(DoorLine&)>;
::testing::AssertionResult PassAnsiNoticeAndTitle(DoorLine& door, const ScreenMoment& atTitle = nullptr);
// On to the main menu: the welcome text, the new player's screen (a new caller only), the
// challenge report and the first bet; done once the light bar stands on Deal Hand.
::testing::AssertionResult SignOnToMainMenu(DoorLine& door, CallerKind kind, std::string_view bet = "10\r",
                                            const ScreenMoment& atTitle = nullptr);
// Quit Poker from the main menu, answered Y: the farewell, and the door ends with exit code 0.
::testing::AssertionResult QuitFromMainMenu(DoorLine& door);

// The settings that BBS software leaves on a pseudo-terminal for a door: cooked, echoing,
// signal keys, XON/XOFF, the eighth bit stripped, seven bits with parity (which Linux does not
// keep on a pseudo-terminal) and hang-up on close.
termios CookedBbsSettings(termios base);

}  // namespace kestrine::testing
