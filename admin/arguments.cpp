/*
 * Turns the words after the program's name into one Arguments value, or throws UsageError with the
 * text for the sysop. A single pass from left to right sorts the words into command, operands and
 * options, reading an option's value as it goes. An option may stand before the command, so
 * whether the command takes it is checked after the pass, against the rule table, along with the
 * number of operands. The usage and help texts are kept by hand and have to follow that table.
 */
#include "admin/arguments.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "common/numbers.h"
#include "common/settings.h"
#include "door/players/player_table.h"

namespace kestrine::admin {

namespace {

// What each subcommand takes: its options and how many operands.
struct CommandRule {
  std::string_view name;
  // Long spellings only; the parser notes -y as --yes to match.
  std::vector<std::string_view> options;
  std::size_t minOperands;
  std::size_t maxOperands;
};

// Built on the first call and kept for the whole run, so the pointers FindRule gives into it stay
// valid.
const std::vector<CommandRule>& Rules() {
  static const std::vector<CommandRule> rules = {
      {"list", {"--sort", "--csv", "--json"}, 0, 0},
      {"show", {}, 1, 1},
      {"set", {}, 2, 64},
      {"delete", {"--yes"}, 1, 1},
      {"challenges", {"--purge"}, 0, 0},
      {"reset", {"--yes", "--keep-names"}, 0, 0},
      {"check", {"--repair", "--yes"}, 0, 0},
      {"bulletin", {"--top", "--out", "--min-hands"}, 0, 0},
      {"settings", {}, 0, 64},
  };
  return rules;
}

const CommandRule* FindRule(std::string_view name) {
  for (const CommandRule& rule : Rules()) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

SortKey ParseSort(std::string_view value) {
  if (value == "bank") return SortKey::Bank;
  if (value == "average") return SortKey::Average;
  if (value == "name") return SortKey::Name;
  if (value == "number") return SortKey::Number;
  throw UsageError("--sort takes bank, average, name or number, not \"" + std::string(value) + "\"");
}

// Only digits: a wait is whole seconds, with no sign, blank or hexadecimal form.
int ParseWait(std::string_view value) {
  unsigned seconds = 0;
  const char* end = value.data() + value.size();
  const std::from_chars_result read = std::from_chars(value.data(), end, seconds);
  // Each test catches something else: "5s" stops before the end, "-1" is no unsigned number, and a
  // value too big for unsigned sets an error code. 86400 passes, 86401 does not.
  if (value.empty() || read.ec != std::errc() || read.ptr != end || seconds > kMostWaitSeconds) {
    throw UsageError("--wait takes whole seconds from 0 to " + std::to_string(kMostWaitSeconds) + ", not \"" +
                     std::string(value) + "\"");
  }
  return static_cast<int>(seconds);
}

}  // namespace

Arguments ParseArguments(const std::vector<std::string>& args) {
  Arguments parsed;
  // The views point into args, which outlives this call, or at a literal.
  std::vector<std::string_view> given;  // the subcommand's own options, checked once it is known
  bool optionsEnded = false;
  // Moves i onto the value, so the loop's own step then goes past it: with "-d x" at 0 and 1, the
  // next word looked at is 2. The value is taken whatever it looks like, so "-d --yes" names a
  // directory called --yes.
  auto valueOf = [&](std::size_t& i, std::string_view option) -> const std::string& {
    if (i + 1 >= args.size()) throw UsageError(std::string(option) + " needs a value");
    return args[++i];
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty word and a lone "-" count as operands or command, not options; the empty test also
    // comes before arg[0] is looked at.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      // After "--" a word is an operand even when no command has come yet, so "-- list" ends in
      // "no command given".
      if (parsed.command.empty() && !optionsEnded) {
        if (FindRule(arg) == nullptr) throw UsageError("unknown command \"" + arg + "\"");
        parsed.command = arg;
      } else {
        parsed.operands.push_back(arg);
      }
      continue;
    }
    // A player's number (#N) never starts with a dash; a value such as bank=-5 is no option
    // either, as it does not start with one.
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      parsed.help = true;
    } else if (arg == "--version") {
      parsed.version = true;
    } else if (arg == "-d" || arg == "--dir") {
      parsed.dir = valueOf(i, arg);
    } else if (arg == "--wait") {
      parsed.waitSeconds = ParseWait(valueOf(i, arg));
    } else if (arg == "-y" || arg == "--yes") {
      parsed.yes = true;
      given.push_back("--yes");
    } else if (arg == "--sort") {
      parsed.sort = ParseSort(valueOf(i, arg));
      given.push_back(arg);
    } else if (arg == "--csv" || arg == "--json") {
      parsed.format = arg == "--csv" ? ListFormat::Csv : ListFormat::Json;
      given.push_back(arg);
    } else if (arg == "--purge" || arg == "--keep-names" || arg == "--repair") {
      (arg == "--purge" ? parsed.purge : arg == "--repair" ? parsed.repair : parsed.keepNames) = true;
      given.push_back(arg);
    } else if (arg == "--top") {
      const std::optional<int32_t> top = ReadWholeNumber(valueOf(i, arg));
      if (!top || *top < 1 || *top > players::kMaxPlayers) {
        throw UsageError("--top takes a number from 1 to " + std::to_string(players::kMaxPlayers));
      }
      parsed.top = *top;
      given.push_back(arg);
    } else if (arg == "--min-hands") {
      const std::optional<int32_t> hands = ReadWholeNumber(valueOf(i, arg));
      if (!hands || *hands < 0 || *hands > UINT16_MAX) throw UsageError("--min-hands takes a number from 0 to 65535");
      parsed.minHands = *hands;
      given.push_back(arg);
    } else if (arg == "--out") {
      parsed.outDir = valueOf(i, arg);
      given.push_back(arg);
    } else {
      throw UsageError("unknown option \"" + arg + "\"");
    }
  }
  // Comes before the checks on the command, so --help works alone or beside an option the command
  // does not take. An unknown word or a bad value has already thrown in the loop.
  if (parsed.help || parsed.version) return parsed;
  if (parsed.command.empty()) throw UsageError("no command given");
  // Not null: the loop stores a command only after FindRule has found it.
  const CommandRule& rule = *FindRule(parsed.command);
  for (std::string_view option : given) {
    if (std::find(rule.options.begin(), rule.options.end(), option) == rule.options.end()) {
      throw UsageError(parsed.command + " does not take " + std::string(option));
    }
  }
  // Both set the same format field, where the later would silently win.
  if (std::count(given.begin(), given.end(), "--csv") + std::count(given.begin(), given.end(), "--json") > 1) {
    throw UsageError("give --csv or --json, not both");
  }
  // These words fit the minimums now in the table, 1 for a player and 2 for set; a command with
  // another minimum needs words of its own.
  if (parsed.operands.size() < rule.minOperands) {
    throw UsageError(parsed.command + (rule.minOperands == 1 ? " needs a player (a name or #number)"
                                                             : " needs a player and FIELD=VALUE"));
  }
  if (parsed.operands.size() > rule.maxOperands) {
    // The index is the first operand too many: "show A B" allows 1, so operands[1], "B", is named.
    // The size test above keeps it in range.
    throw UsageError("too many operands for " + parsed.command + ": \"" + parsed.operands[rule.maxOperands] + "\"");
  }
  return parsed;
}

std::string UsageText() {
  return "usage: kestrine-admin [-d DIR] [--wait SECONDS] COMMAND [OPTIONS]\n"
         "  list [--sort bank|average|name|number] [--csv | --json]\n"
         "  show NAME|#N\n"
         "  set NAME|#N FIELD=VALUE...\n"
         "  delete NAME|#N [--yes]\n"
         "  challenges [--purge]\n"
         "  reset [--keep-names] [--yes]\n"
         "  check [--repair [--yes]]\n"
         "  bulletin [--top N] [--min-hands N] [--out DIR]\n"
         "  settings [KEY=VALUE...]\n"
         "   or: kestrine-admin --help | --version\n";
}

// The setting keys come from SettingKeyNames, but set's fields, the 5 seconds and the exit
// statuses are plain text here and must be changed along with the code they describe.
std::string HelpText() {
  return UsageText() +
         "\n"
         "The sysop's maintenance program for The Kestrine Poker. It works on the door's data\n"
         "files in DIR (the current directory by default) and waits for a call in progress to\n"
         "end before it changes the players or challenges; every change keeps a dated copy of\n"
         "the file it replaces beside it. --wait gives how many seconds a call is waited for\n"
         "(5 unless given; 0 tries once) before the game is said to be in use.\n"
         "\n"
         "set's fields: bank, minutes, date (MM-DD), games, played, won, largest-win,\n"
         "largest-loss, earnings.\n"
         "settings' keys (KESTRINE.INI): " +
         SettingKeyNames() +
         ".\n"
         "delete, reset and check --repair ask first on a terminal; --yes answers for them.\n"
         "\n"
         "Exit status: 0 done (check: sound), 1 check found problems, 2 a file cannot be read\n"
         "or written, 3 the game is in use, 4 no such player, 5 not confirmed, 6 wrong command\n"
         "line or value.\n";
}

}  // namespace kestrine::admin
