#pragma once
// kestrine.log in the door's data directory: one line for each event of a call, for the
// sysop, who under BBS software sees nothing of the local screen. A log that cannot be
// written never stops a call.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/clock.h"

namespace kestrine::core {

inline constexpr const char* kLogFileName = "kestrine.log";

class CallLog {
 public:
  CallLog(std::filesystem::path dataDir, Clock& clock);

  // The caller's name for the lines from now on (as the drop file or the player file gives
  // it, zero bytes and all).
  void SetCaller(std::string_view name);
  // Appends "date time [node directory] caller: event" in one write, so that lines from
  // several nodes sharing a log never mix.
  void Write(std::string_view event);

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string node_;
  std::string caller_ = "-";
  Clock& clock_;
};

// Text as a log line may hold it: control bytes as blanks, code page 437 letters as UTF-8,
// the zero bytes that pad a stored name left off.
std::string LogText(std::string_view cp437);

}  // namespace kestrine::core
