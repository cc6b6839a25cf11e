/*
 * Boils a bench's timing samples down to medians and nearest-rank percentiles, and prints them as
 * text tables. The statistics take their samples by value, so sorting leaves the caller's order
 * alone, and no samples give 0.
 */
#include "bench/figures.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "bench/door_on_pty.h"

namespace kestrine::bench {
namespace {

// The value of the first "key : value" line of /proc/cpuinfo that has the key.
std::string CpuInfo(const std::string& key) {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(':');
    // The key matches as a prefix at the start of the line, so a shorter key could pick an
    // earlier, longer-named line.
    if (line.rfind(key, 0) != 0 || colon == std::string::npos) continue;
    const std::size_t value = line.find_first_not_of(" \t", colon + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "?";
}

}  // namespace

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Ten values at 0.5 give rank 5, index 4; share 0 gives rank 0, which the clamp raises to 1, the
  // smallest value.
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Ratio(double value) { return Fixed(value, value < 10 ? 2 : 1) + "x"; }

void Table::Print() const {
  // One width per header cell: a row may have fewer cells than the header, never more.
  std::vector<std::size_t> width(header.size(), 0);
  auto widen = [&width](const std::vector<std::string>& row) {
    for (std::size_t i = 0; i < row.size() && i < width.size(); ++i) width[i] = std::max(width[i], row[i].size());
  };
  widen(header);
  for (const auto& row : rows) widen(row);
  auto line = [&width](const std::vector<std::string>& row) {
    std::string text;
    for (std::size_t i = 0; i < row.size(); ++i) {
      std::string cell = row[i];
      // Unsigned subtraction: it cannot wrap because widen has already measured every row. Sizes
      // are bytes, so multi-byte characters would misalign a column.
      std::string pad(width[i] - cell.size(), ' ');
      text += i == 0 ? cell + pad : "  " + pad + cell;
    }
    std::printf("  %s\n", text.c_str());
  };
  std::printf("\n%s\n", title.c_str());
  line(header);
  for (const auto& row : rows) line(row);
  std::fflush(stdout);
}

void PrintMachine() {
  // Zeroed so that the release prints as empty should uname fail.
  utsname names{};
  uname(&names);
  std::printf("machine: %u processors, kernel %s, %s; data in %s\n", std::thread::hardware_concurrency(),
              names.release, CpuInfo("model name").c_str(), bench::DataDirBase().c_str());
}

}  // namespace kestrine::bench
