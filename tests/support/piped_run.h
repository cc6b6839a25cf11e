#pragma once
// A program run the way a script or a BBS's nightly event runs it: standard input from a
// pipe holding the given bytes, standard output and error captured, no terminal at all.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::testing {

struct PipedRun {
  std::optional<int> exitCode;  // or 128 plus the signal; no value when it had to be killed
  std::string output;           // standard output and error, interleaved as written
};

struct PipedOptions {
  std::filesystem::path workDir = ".";
  std::vector<std::string> args;  // after the program's own name
  std::chrono::milliseconds timeout{10000};
};

// Runs program (a path), feeds it input and closes its standard input, and waits for it.
PipedRun RunPiped(const std::filesystem::path& program, const PipedOptions& options, std::string_view input = "");

}  // namespace kestrine::testing
