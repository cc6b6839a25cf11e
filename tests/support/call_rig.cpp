/*
 * Lays the files of a small BBS, queues the keys of caller and sysop, and runs one call of the
 * door over them. The keys must be queued before Run, which returns only when the call has ended.
 * What the call left is then read back from the line, the directory and the log.
 */
#include "tests/support/call_rig.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/file_replace.h"
#include "door/core/start_up.h"
#include "tests/support/log_events.h"

namespace kestrine::testing {

CallRig::CallRig(const BbsFiles& files, DateTime start) : clock(start) { Lay(files); }

// Laying the files again also overwrites the player and challenge files, so what an earlier call
// saved there is lost; the log is not touched.
void CallRig::Lay(const BbsFiles& files) {
  dir.Write("KESTRINE.DAT", files.config);
  dir.Write("DORINFO1.DEF", "TEST BBS\r\nSYS\r\nOP\r\nCOM1\r\n" + files.speedLine + "\r\n0\r\n" + files.callerFirst +
                                "\r\n" + files.callerLast + "\r\nTOWN\r\n1\r\n100\r\n" + files.bbsMinutes + "\r\n");
  dir.Write("OPEN.POK", files.welcome);
  dir.Write("KESTUSER.DAT", files.players);
  dir.Write("KESTCHAL.POK", files.challenges);
}

void CallRig::Remove(std::string_view name) { std::filesystem::remove(dir / name); }

void CallRig::WriteAsAnotherNode(std::string_view name, const std::string& bytes, bool inPlace) {
  if (inPlace) {
    dir.Write(name, bytes);
  } else {
    ASSERT_TRUE(ReplaceFileContents(RealFiles(), dir / name, bytes).ok());
  }
}

int CallRig::Run(std::vector<std::string> arguments) {
  // Read anew at each run and through disk, so a changed file or a test's own file system takes
  // effect. A failed read is passed on to RunDoor, not reported here.
  Result<DoorConfig> config = ReadDoorConfig(*disk, dir.path());
  core::DoorMachine machine{clock,   clock,     keyboard, sysopWatches ? &display_ : nullptr, line, *disk, fallback,
                            dir.path(), config, &local};
  return core::RunDoor(machine, arguments);
}

void CallRig::Sysop(std::string_view keys, int64_t delayMs) {
  for (char key : keys) {
    keyboard.Type(std::string_view(&key, 1), delayMs);
    // The delay goes before the first key only.
    delayMs = 0;
  }
}

void CallRig::SignOnNewCaller(std::string_view bet) {
  Caller("\r");  // the ANSI notice
  Caller("Y");   // colour
  Caller("x");   // stops the title's flash; thrown away with the rest typed meanwhile
  Caller("\r");  // the welcome text
  Caller("\r");  // the new-player screen
  Caller("\r");  // the challenge report
  Caller(bet);
}

void CallRig::SignOnKnownCaller(std::string_view bet) {
  Caller("\r");
  Caller("Y");
  Caller("x");
  Caller("\r");
  Caller("\r");
  Caller(bet);
}

CallerScreen& CallRig::CallerView() {
  caller_.FeedNew(line.sent);
  return caller_;
}

std::vector<players::PlayerRecord> CallRig::SavedPlayers() const {
  std::string bytes = dir.Read("KESTUSER.DAT");
  std::vector<players::PlayerRecord> records;
  // An incomplete record at the end is left out: two and a half records give two, an empty file
  // none.
  for (std::size_t at = 0; at + players::kPlayerRecordSize <= bytes.size(); at += players::kPlayerRecordSize) {
    records.push_back(players::DecodePlayerRecord(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
  }
  return records;
}

std::vector<std::string> CallRig::LogEvents() const { return LogEventsIn(dir.Read("kestrine.log")); }

std::string RecordBytes(const players::PlayerRecord& record) {
  players::PlayerRecordBytes encoded = players::EncodePlayerRecord(record);
  // The length is given because a record may hold zero bytes.
  return std::string(reinterpret_cast<const char*>(encoded.data()), encoded.size());
}

}  // namespace kestrine::testing
