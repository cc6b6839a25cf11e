#pragma once
// The setup program: shows the introduction, asks the sysop the six questions and writes
// the door's configuration file.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/file_system.h"
#include "setup/console.h"

namespace kestrine::setup {

inline constexpr const char* kIntroductionFileName = "setup.pok";
// Input ended before the last answer; a file error's exit code is the system's error number.
inline constexpr int kEndOfInputExitCode = 1;

// The one way out before the end: main reports it and ends with its exit code.
class SetupStopped : public std::runtime_error {
 public:
  SetupStopped(int exitCode, const std::string& message) : std::runtime_error(message), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

// Runs the whole dialogue in dir (the current directory for the program). The file is
// replaced only once every answer is in, so stopping early leaves the old one as it was.
// Throws SetupStopped when the introduction is missing, input ends or the file cannot be written.
void RunSetup(SetupConsole& console, FileSystem& files, const std::filesystem::path& dir);

// What the sysop reads when the run stops early.
void ReportStop(SetupConsole& console, const SetupStopped& stop);

}  // namespace kestrine::setup
