#pragma once
// What a bench's caller answers to a prompt, on a pseudo-terminal or a simulated UART.
#include <string>

namespace kestrine::bench {

// Once the text has arrived after the previous answer's, the keys go (none: the text only
// marks the way).
struct PromptAnswer {
  std::string awaited;
  std::string keys;
};

}  // namespace kestrine::bench
