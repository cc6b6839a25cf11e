#pragma once
// Data files for the fault tests: large player and challenge files, and what a call leaves
// beside them.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::testing {

// The caller of the sample drop file, as the player file keeps him.
inline constexpr std::string_view kSampleCaller = "Local Player";

// A player file of `others` players with distinct banks, then the sample's caller (already
// known, with minutes left today), numbered 1 on in file order.
std::string ManyPlayers(int others, std::mt19937& random, int callerMinutes = 30);

// count challenge records between the players numbered 1 to players - 1 (never the last
// number, the caller's in ManyPlayers), of every status the file sees: waiting, answered and
// seen by one side (kept at the end of a call), and finished (dropped then).
std::string ManyChallenges(int count, int players, std::mt19937& random);

// The names in dir that a save writes before it renames ("." first, ".tmp" within).
std::vector<std::string> Temporaries(const std::filesystem::path& dir);

// True when two player files hold the same records but for the minutes left of the named
// player (a call's minutes count down while it runs, so two calls may store one apart).
bool SameButTheMinutesOf(std::string_view a, std::string_view b, std::string_view name);

}  // namespace kestrine::testing
