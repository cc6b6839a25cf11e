/*
 * Turns each event of a call into one dated line and gets it to the log or, failing that, to the
 * fallback. Write builds the line from the clock, the node label and the caller's name; Append
 * opens, writes and closes the log for that line alone, so no handle stays open between events.
 * The path and label are fixed at construction, while SetCaller changes the name for later lines.
 */
#include "door/core/call_log.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "common/log_text.h"
#include "common/dos_names.h"
#include "common/path_text.h"

namespace kestrine::core {

namespace {

// Events are this program's own text, paths included: only a line end or another control
// byte in a file name could break the line.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Where plain char is signed, a byte of 128 or more would count as below 32 and be blanked
    // without this cast.
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 32 || byte == 127) c = ' ';
  }
  return out;
}

}  // namespace

CallLog::CallLog(FileSystem& files, std::filesystem::path dataDir, Clock& clock, FallbackLog& fallback)
    : files_(files), path_(FindDosFile(files, dataDir, kLogFileName)), clock_(clock), fallback_(fallback) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(dataDir, error);
  node_ = PathText((error ? dataDir : absolute).lexically_normal());
  // The size test keeps a bare "/" from becoming an empty label.
  if (node_.size() > 1 && node_.back() == '/') node_.pop_back();
}

void CallLog::SetCaller(std::string_view name) {
  caller_ = LogText(name);
  if (caller_.find_first_not_of(' ') == std::string::npos) caller_ = "-";
}

void CallLog::Write(std::string_view event) {
  const DateTime now = clock_.Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  const std::string line = std::string(stamp) + " [" + node_ + "] " + caller_ + ": " + OneLine(event);
  // The fallback is tried only when Append fails.
  lastLineRecorded_ = Append(line + "\n") || fallback_.Write(line);
}

bool CallLog::Append(const std::string& line) {
  Result<OpenFile> file = files_.Open(path_, O_WRONLY | O_APPEND | O_CREAT);
  Status written = file.status();
  if (file.ok()) {
    // One write: with O_APPEND the line lands whole at the end, whoever else appends.
    Result<std::size_t> put = files_.Write(*file, line.data(), line.size());
    written = put.status();
    // A short write reports no error of its own, so a full disk stands for it.
    if (put.ok() && *put != line.size()) written = Status::FromErrorNumber(ENOSPC, path_, "write");
    // Closes whatever the write came to, but keeps the write's error when there was one.
    if (Status closed = files_.Close(*file); written.ok()) written = closed;
  }
  if (written.ok()) return true;
  if (!fallbackTold_) {
    // Stays false when the fallback refuses the explanation, so the next failing line offers it
    // again.
    fallbackTold_ = fallback_.Write("the log cannot be written (" + OneLine(written.Text()) + "); its lines come here");
  }
  return false;
}

}  // namespace kestrine::core
