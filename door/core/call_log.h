#pragma once
// kestrine.log in the door's data directory: one line for each event of a call, for the
// sysop, who under BBS software sees nothing of the local screen. A log that cannot be
// written never stops a call: its lines go to the fallback instead (common/fallback_log.h).
#include <filesystem>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/fallback_log.h"
#include "common/file_system.h"

namespace kestrine::core {

inline constexpr const char* kLogFileName = "kestrine.log";

class CallLog {
 public:
  CallLog(FileSystem& files, std::filesystem::path dataDir, Clock& clock, FallbackLog& fallback);

  // The caller's name for the lines from now on (as the drop file or the player file gives
  // it, zero bytes and all).
  void SetCaller(std::string_view name);
  // Appends "date time [node directory] caller: event" in one write, so that lines from
  // several nodes sharing a log never mix; when the log cannot take it, the line goes to
  // the fallback.
  void Write(std::string_view event);
  // Whether the last line written reached the log or the fallback.
  bool lastLineRecorded() const { return lastLineRecorded_; }

  const std::filesystem::path& path() const { return path_; }

 private:
  bool Append(const std::string& line);

  FileSystem& files_;
  std::filesystem::path path_;
  std::string node_;
  std::string caller_ = "-";
  Clock& clock_;
  FallbackLog& fallback_;
  bool lastLineRecorded_ = true;
  bool fallbackTold_ = false;  // the fallback has been told why it gets the lines
};


}  // namespace kestrine::core
