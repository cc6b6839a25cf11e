#pragma once
// What the benches print: medians, figures and ratios in tables whose columns line up, and
// the machine they ran on.
#include <string>
#include <vector>

namespace kestrine::bench {

double Median(std::vector<double> values);
// The value at the given share (0 to 1) of the sorted values, the nearest rank.
double Percentile(std::vector<double> values, double share);
std::string Fixed(double value, int decimals = 1);
std::string Ratio(double value);

// Columns as wide as their widest cell: the first left-aligned, the others right-aligned.
struct Table {
  std::string title;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  void Print() const;
};

// The processors, the kernel, the processor's model and where the nodes' data goes.
void PrintMachine();

}  // namespace kestrine::bench
