#pragma once
// The fuzz targets, fuzz/<name>.cpp each, by the name of their folders in fuzz/corpus/ and
// fuzz/regressions/.
#include <string_view>

#include "fuzz/property.h"

namespace kestrine::fuzz {

void CheckPlayerFile(Input input);
void CheckChallengeFile(Input input);
void CheckConfigAndDropFile(Input input);
void CheckRealAndMoney(Input input);
void CheckScreenRender(Input input);
void CheckKeyDecoder(Input input);
void CheckSetupScreenText(Input input);

struct FuzzTarget {
  std::string_view name;
  void (*check)(Input);
};

inline constexpr FuzzTarget kFuzzTargets[] = {
    {"player_file", CheckPlayerFile},
    {"challenge_file", CheckChallengeFile},
    {"config_and_drop_file", CheckConfigAndDropFile},
    {"real_and_money", CheckRealAndMoney},
    {"screen_render", CheckScreenRender},
    {"key_decoder", CheckKeyDecoder},
    {"setup_screen_text", CheckSetupScreenText},
};

}  // namespace kestrine::fuzz
