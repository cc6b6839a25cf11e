#pragma once
// A program's argument vector, made before a fork so the child only has to exec it.
#include <string>
#include <vector>

namespace kestrine::testing {

class ExecArguments {
 public:
  ExecArguments(const std::string& program, const std::vector<std::string>& args) : words_{program} {
    words_.insert(words_.end(), args.begin(), args.end());
    for (std::string& word : words_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
  }
  ExecArguments(const ExecArguments&) = delete;
  ExecArguments& operator=(const ExecArguments&) = delete;

  const char* program() const { return words_.front().c_str(); }
  char* const* argv() { return argv_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};

}  // namespace kestrine::testing
