// The sysop's keys from arbitrary bytes arriving at arbitrary times: only keys the door
// knows come out, extended ones as 0 and a scan code the door knows, never more keys than
// bytes, and every pending sequence settles at the deadline it gives.
#include <algorithm>
#include <cstdint>

#include "door/terminal/key_codes.h"
#include "door/terminal/key_decoder.h"
#include "fuzz/property.h"
#include "fuzz/targets.h"

namespace kestrine::fuzz {
namespace {

using terminal::KeyDecoder;

bool IsKnownScanCode(uint8_t code) {
  using namespace terminal;
  return code == kScanF1 || code == kScanF2 || code == kScanF3 || code == kScanUp || code == kScanDown ||
         code == kScanLeft || code == kScanRight;
}

// Takes every key decoded so far; the count of keys taken grows by them.
void TakeKeys(KeyDecoder& decoder, std::size_t& keys) {
  while (decoder.HasKey()) {
    const uint8_t key = decoder.TakeKey();
    ++keys;
    Require(key != '\n', "a line feed came out as a key");
    if (key == 0) {
      Require(decoder.HasKey(), "an extended key came without its scan code");
      Require(IsKnownScanCode(decoder.TakeKey()), "an extended key has a scan code the door does not know");
      ++keys;
    }
  }
}

// What a wait for the next key relies on: the deadline lies ahead, and once it has passed
// nothing is pending any more.
void CheckDeadline(const KeyDecoder& decoder, int64_t nowMs) {
  const std::optional<int64_t> deadline = decoder.Deadline();
  if (!deadline) return;
  Require(*deadline > nowMs, "a pending sequence's deadline has already passed");
  KeyDecoder settled = decoder;
  settled.Expire(*deadline);
  Require(!settled.Deadline(), "a sequence is still pending after its deadline");
}

}  // namespace

void CheckKeyDecoder(Input input) {
  KeyDecoder decoder;
  int64_t nowMs = 0;
  std::size_t bytes = 0, keys = 0;
  // Each read is a byte that says how long after the last one it comes and how many bytes it
  // brings, then the bytes (none when the input ends: only time passes).
  for (std::size_t at = 0; at < input.size();) {
    const uint8_t header = input[at++];
    nowMs += (header >> 5) * 20;
    const std::size_t length = std::min<std::size_t>(1 + (header & 0x1F), input.size() - at);
    // As the sysop's terminal is read: what came, then whatever has waited out its time.
    decoder.Feed(AsText(input.subspan(at, length)), nowMs);
    decoder.Expire(nowMs);
    at += length;
    bytes += length;
    CheckDeadline(decoder, nowMs);
    TakeKeys(decoder, keys);
    Require(keys <= bytes, "more keys came than bytes");
  }
  decoder.Expire(nowMs + KeyDecoder::kEscapeTimeoutMs);
  Require(!decoder.Deadline(), "a sequence is still pending after its time");
  TakeKeys(decoder, keys);
  Require(keys <= bytes, "more keys came than bytes");
}

}  // namespace kestrine::fuzz

KESTRINE_FUZZ_ENTRY(kestrine::fuzz::CheckKeyDecoder)
