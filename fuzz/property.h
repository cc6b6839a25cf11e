#pragma once
// What every fuzz target shares. A target is a property check over arbitrary bytes: a broken
// property throws PropertyBroken, which a GoogleTest replay reports and the libFuzzer entry
// turns into an abort, so that the fuzzer keeps the input as a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrine::fuzz {

using Input = std::span<const uint8_t>;

struct PropertyBroken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The message is built only when the property fails: the checks run millions of times.
inline void Require(bool holds, std::string_view what) {
  if (!holds) throw PropertyBroken(std::string(what));
}

inline std::string_view AsText(Input input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// A stored Real48 as the door reads it: an exponent byte of 0 is zero whatever follows, and
// zero is written back as six zero bytes (common/real48.h).
inline void AsReadReal48(uint8_t* six) {
  if (six[0] == 0) std::fill_n(six, 6, uint8_t{0});
}

inline int RunUnderFuzzer(void (*check)(Input), const uint8_t* data, std::size_t size) {
  try {
    check(Input(data, size));
  } catch (const PropertyBroken& broken) {
    std::fprintf(stderr, "property broken: %s\n", broken.what());
    std::abort();
  }
  return 0;
}

}  // namespace kestrine::fuzz

// The libFuzzer entry of a target; the GoogleTest replay calls the check itself and links no
// fuzzer, so it gets none.
#ifdef KESTRINE_LIBFUZZER
#define KESTRINE_FUZZ_ENTRY(check)                                                        \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {          \
    return ::kestrine::fuzz::RunUnderFuzzer(check, data, size);                           \
  }
#else
#define KESTRINE_FUZZ_ENTRY(check)
#endif
