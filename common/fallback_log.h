#pragma once
// Where a program's log line goes when its log file cannot take it, so that a failure is
// never lost without a trace.
#include <string_view>

namespace kestrine {

class FallbackLog {
 public:
  virtual ~FallbackLog() = default;
  // One line, without its end; true when somewhere took it.
  [[nodiscard]] virtual bool Write(std::string_view line) = 0;
};

// Takes nothing: for a program with nowhere else to tell.
class NoFallbackLog : public FallbackLog {
 public:
  [[nodiscard]] bool Write(std::string_view) override { return false; }
};

}  // namespace kestrine
