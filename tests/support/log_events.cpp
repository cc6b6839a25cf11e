/*
 * Walks the log line by line, keeping what follows the first "] ", or the whole line without one.
 */
#include "tests/support/log_events.h"

namespace kestrine::testing {

std::vector<std::string> LogEventsIn(std::string_view log) {
  std::vector<std::string> events;
  for (std::size_t start = 0; start < log.size();) {
    std::size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    const std::string_view entry = log.substr(start, end - start);
    const std::size_t node = entry.find("] ");
    events.emplace_back(node == std::string_view::npos ? entry : entry.substr(node + 2));
    // Steps past the newline, so a final newline adds no empty event.
    start = end + 1;
  }
  return events;
}

}  // namespace kestrine::testing
