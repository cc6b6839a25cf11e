#pragma once
// The system's own places for a line the log file could not take: standard error (when it is
// no terminal that the caller or the sysop's screen uses) and syslog, as LOG_USER under the
// name "kestrine".
#include <string_view>

#include "common/fallback_log.h"

namespace kestrine {

class SystemLog : public FallbackLog {
 public:
  explicit SystemLog(bool useStandardError) : useStandardError_(useStandardError) {}
  // True when standard error took the whole line, or a syslog daemon listens.
  [[nodiscard]] bool Write(std::string_view line) override;

 private:
  bool useStandardError_;
};

}  // namespace kestrine
