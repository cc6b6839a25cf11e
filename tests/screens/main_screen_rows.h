#pragma once
// The card table of the main screen before the first deal, rows 13 to 22 as a caller sees
// them: every golden screen of the main screen, and of the screens shown over its panel,
// ends with these rows.
#include <string_view>

namespace kestrine::testing {

inline constexpr std::string_view kCardTableRows = R"(░░░░░ Hold ░░░░░░░░░░ Hold ░░░░░░░░░░ Hold ░░░░░░░░░░ Hold ░░░░░░░░░░ Hold ░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░▓▓▓▓▓▓▓▓▓▓▓░░░░░▓▓▓▓▓▓▓▓▓▓▓░░░░░▓▓▓▓▓▓▓▓▓▓▓░░░░░▓▓▓▓▓▓▓▓▓▓▓░░░░░▓▓▓▓▓▓▓▓▓▓▓░░
░░░▓▓K─────┐▓▓░░░░░▓▓K─────┐▓▓░░░░░▓▓K─────┐▓▓░░░░░▓▓K─────┐▓▓░░░░░▓▓K─────┐▓▓░░
░░░▓▓│e r  │▓▓░░░░░▓▓│e r  │▓▓░░░░░▓▓│e r  │▓▓░░░░░▓▓│e r  │▓▓░░░░░▓▓│e r  │▓▓░░
░░░▓▓│ s i │▓▓░░░░░▓▓│ s i │▓▓░░░░░▓▓│ s i │▓▓░░░░░▓▓│ s i │▓▓░░░░░▓▓│ s i │▓▓░░
░░░▓▓│  t n│▓▓░░░░░▓▓│  t n│▓▓░░░░░▓▓│  t n│▓▓░░░░░▓▓│  t n│▓▓░░░░░▓▓│  t n│▓▓░░
░░░▓▓└─────e▓▓░░░░░▓▓└─────e▓▓░░░░░▓▓└─────e▓▓░░░░░▓▓└─────e▓▓░░░░░▓▓└─────e▓▓░░
░░░▓▓▓▓▓▓▓▓▓▓▓░░░░░▓▓▓▓▓▓▓▓▓▓▓░░░░░▓▓▓▓▓▓▓▓▓▓▓░░░░░▓▓▓▓▓▓▓▓▓▓▓░░░░░▓▓▓▓▓▓▓▓▓▓▓░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░)";

}  // namespace kestrine::testing
