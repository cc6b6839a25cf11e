#pragma once
// kestrine-admin's command line: the options common to every subcommand (-d DIR, --wait
// SECONDS, --yes, --help, --version), the subcommand, its own options and its operands.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrine::admin {

enum class SortKey { Bank, Average, Name, Number };
enum class ListFormat { Table, Csv, Json };

// The longest --wait: a day, far beyond any call, and within an int of milliseconds.
inline constexpr int kMostWaitSeconds = 86400;

struct Arguments {
  std::filesystem::path dir = ".";
  // How long a call holding the files is waited for; none: the door's own wait (kGameWaitMs).
  std::optional<int> waitSeconds;
  bool yes = false;
  bool help = false;
  bool version = false;
  std::string command;                // empty with --help or --version alone
  std::vector<std::string> operands;  // after the subcommand: a player, FIELD=VALUE, ...
  SortKey sort = SortKey::Bank;
  ListFormat format = ListFormat::Table;
  bool purge = false;
  bool keepNames = false;
  bool repair = false;
  int top = 10;
  // The bulletin's average list leaves out players with fewer hands: a new record starts with
  // one hand played and one won.
  int minHands = 10;
  std::optional<std::filesystem::path> outDir;
};

// A command line that cannot be run: what is wrong, for the usage message.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Options may stand before or after the subcommand; "--" ends them. Throws UsageError for an
// unknown subcommand or option, an option the subcommand does not take, or the wrong number
// of operands.
Arguments ParseArguments(const std::vector<std::string>& args);

// --help's text; its first lines are the usage shown after a wrong command line.
std::string UsageText();
std::string HelpText();

}  // namespace kestrine::admin
