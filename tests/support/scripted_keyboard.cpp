/*
 * Queues scripted key bytes, at once or from steps the clock runs during a wait.
 */
#include "tests/support/scripted_keyboard.h"

#include <string>

namespace kestrine::testing {

uint8_t ScriptedKeyboard::ReadKey() {
  // An extended key also starts with 0, so only KeyWaiting tells an empty queue apart.
  if (keys_.empty()) return 0;
  uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

void ScriptedKeyboard::Type(std::string_view keys, int64_t delayMs) {
  // The step may run after the caller's view has gone.
  std::string copy(keys);
  AddStep(delayMs, [this, copy] {
    for (char c : copy) keys_.push_back(static_cast<uint8_t>(c));
  });
}

void ScriptedKeyboard::Extended(uint8_t scanCode, int64_t delayMs) {
  AddStep(delayMs, [this, scanCode] {
    keys_.push_back(0);
    keys_.push_back(scanCode);
  });
}

void ScriptedKeyboard::TypeNow(std::string_view keys) {
  for (char c : keys) keys_.push_back(static_cast<uint8_t>(c));
}

}  // namespace kestrine::testing
