#include "tests/support/cursor_report.h"

#include <algorithm>
#include <string_view>

namespace kestrine::testing {

std::string CursorReport(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "R";
}

CursorRequests::Found CursorRequests::TakeNew(const std::string& capture) {
  const std::string_view request = kCursorRequest;
  Found found;
  for (std::size_t at = capture.find(request, searched_); at != std::string::npos;
       at = capture.find(request, at + request.size())) {
    ++found.count;
    found.lastEnd = at + request.size();
    searched_ = found.lastEnd;
  }
  // A request cut by the end of this read is found whole next time.
  const std::size_t tail = request.size() - 1;
  if (capture.size() > tail) searched_ = std::max(searched_, capture.size() - tail);
  return found;
}

}  // namespace kestrine::testing
