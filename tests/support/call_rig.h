#pragma once
// A whole call of the door on the test doubles: a BBS directory of its own, the virtual
// clock, the sysop's scripted keyboard and the caller's fake line. RunDoor runs start-up,
// the menus and the end of the call exactly as the real program does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/players/player_record.h"
#include "door/terminal/screen_model.h"
#include "tests/support/caller_screen.h"
#include "tests/support/fake_line_device.h"
#include "tests/support/real_files.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::testing {

struct BbsFiles {
  std::string config = "Test BBS\r\n.\r\nCOM 1\r\nLIMIT 30\r\n500\r\n";
  std::string callerFirst = "JOHN";
  std::string callerLast = "SMITH";
  std::string bbsMinutes = "60";
  std::string speedLine = "2400 BAUD,N,8,1";
  std::string welcome = "Welcome, start with ^ today\r\n";
  std::string players;     // KESTUSER.DAT bytes
  std::string challenges;  // KESTCHAL.POK bytes
};

// The caller's line for whole calls: the script's bytes come while the door waits for a key,
// never during the short waits of a purge or a drain, so each answer meets its question.
class KeyWaitLineDevice : public FakeLineDevice {
 public:
  using FakeLineDevice::FakeLineDevice;
  unsigned ReleaseKinds() const override { return terminal::kWaitKeyboard; }
};

// A sysop's screen that shows nothing to anyone: it only makes the local screen watched.
class UnseenDisplay : public terminal::HostDisplay {
 public:
  void Write(std::string_view) override {}
};

class CallRig {
 public:
  explicit CallRig(const BbsFiles& files = BbsFiles{}, DateTime start = {2026, 12, 22, 14, 0, 0, 0});

  // Writes the BBS files into the directory (done by the constructor; call again after changes).
  void Lay(const BbsFiles& files);
  void Remove(std::string_view name);
  // Another node's save of a file of the directory: written in place, or renamed over it.
  void WriteAsAnotherNode(std::string_view name, const std::string& bytes, bool inPlace);

  int Run(std::vector<std::string> arguments = {});

  // The caller's keys, each piece released when the door next waits for the line.
  void Caller(std::string_view bytes, int64_t delayMs = 0) { line.Send(bytes, delayMs); }
  // The sysop's keys, one key a wait (the door flushes keys typed ahead at the keyboard).
  void Sysop(std::string_view keys, int64_t delayMs = 0);
  void SysopExtended(uint8_t scanCode, int64_t delayMs = 0) { keyboard.Extended(scanCode, delayMs); }

  // The caller's answers that take a new caller from the ANSI notice to the main menu.
  void SignOnNewCaller(std::string_view bet = "10\r");
  // The same for a caller already in the player file (no new-player screen).
  void SignOnKnownCaller(std::string_view bet = "10\r");

  CallerScreen& CallerView();
  // What the caller received (a whole call ends with the port closed: nothing is held).
  const std::string& Sent() const { return line.sent; }
  std::vector<players::PlayerRecord> SavedPlayers() const;
  std::string File(std::string_view name) const { return dir.Read(name); }

  // The lines the door appended to its log, without their time and node.
  std::vector<std::string> LogEvents() const;

  VirtualClock clock;
  ScriptedKeyboard keyboard{clock};
  KeyWaitLineDevice line{clock};
  TempDir dir;
  // The files the door works through: the real ones unless a test puts others in their place.
  FileSystem* disk = &RealFiles();
  // Where the door's log lines go when kestrine.log cannot take them.
  KeptFallbackLog fallback;
  // Whether the sysop watches the local screen (a display is attached); under BBS software
  // nobody does.
  bool sysopWatches = false;
  terminal::ScreenModel local;  // the sysop's screen as the call left it

 private:
  CallerScreen caller_;
  UnseenDisplay display_;
};

// The bytes of one record for a player file.
std::string RecordBytes(const players::PlayerRecord& record);

}  // namespace kestrine::testing
