#pragma once
// Data files for the fault tests: large player and challenge files, and what a call leaves
// beside them.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::testing {

// The caller of the sample drop file, as the player file keeps him.
inline constexpr std::string_view kSampleCaller = "Local Player";

// A player who calls in a test, already in the player file with minutes left today.
struct KnownCaller {
  std::string name;  // as the door stores it ("Local Player")
  double bank;       // not 2 more than a multiple of 7, so no bystander has it
};
inline constexpr int kCallerMinutes = 30;

// A player file of `others` bystanders with distinct banks (2 more than multiples of 7),
// then the callers, numbered 1 on in file order.
std::string ManyPlayers(int others, const std::vector<KnownCaller>& callers, std::mt19937& random);

// count challenge records between the bystanders numbered 1 to bystanders, of every status
// the file sees: waiting, answered and seen by one side (kept at the end of a call), and
// finished (dropped then).
std::string ManyChallenges(int count, int bystanders, std::mt19937& random);

// A save gives a file a new modification time: a test's copy dated long ago shows whether the
// door has written it since.
void DateLongAgo(const std::filesystem::path& path);
bool WrittenSince(const std::filesystem::path& path);

// The names in dir that a save writes before it renames ("." first, ".tmp" within).
std::vector<std::string> Temporaries(const std::filesystem::path& dir);

// True when two player files hold the same records but for the minutes left of the named
// player (a call's minutes count down while it runs, so two calls may store one apart).
bool SameButTheMinutesOf(std::string_view a, std::string_view b, std::string_view name);

// Tells when files in a directory are written or renamed into place (inotify), so that a
// test can act at the moment a write lands.
class DirectoryWatch {
 public:
  explicit DirectoryWatch(const std::filesystem::path& dir);
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // Waits until one of the names is written or renamed into place, up to the timeout; the
  // name, or nothing when the time ran out.
  std::optional<std::string> WaitForAny(const std::vector<std::string>& names, std::chrono::milliseconds timeout);

 private:
  int fd_ = -1;
};

}  // namespace kestrine::testing
