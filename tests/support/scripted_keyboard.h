#pragma once
// The sysop's keyboard in a test: keys typed by the script, released while the door waits.
#include <cstdint>
#include <deque>
#include <string_view>

#include "door/terminal/platform.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::testing {

class ScriptedKeyboard : public terminal::Keyboard, public ScriptedSource {
 public:
  explicit ScriptedKeyboard(VirtualClock& clock) { clock.AddSource(*this); }

  bool KeyWaiting() override { return !keys_.empty(); }
  uint8_t ReadKey() override;
  void Flush() override { keys_.clear(); }
  bool Ended() override { return ended; }
  bool ended = false;  // the keyboard has gone: no key will come again

  bool Ready() override { return !keys_.empty(); }
  unsigned Kinds() const override { return terminal::kWaitKeyboard; }

  // Keys become available at the door's next idle wait that has lasted delayMs.
  void Type(std::string_view keys, int64_t delayMs = 0);
  void Extended(uint8_t scanCode, int64_t delayMs = 0);
  // Keys available at once, before any wait.
  void TypeNow(std::string_view keys);

 private:
  std::deque<uint8_t> keys_;
};

}  // namespace kestrine::testing
