#pragma once
// KESTRINE.INI: what the sysop chooses beyond the six answers of kestrine-setup. The file is
// optional, and without it every choice is the one the door has always made; the template
// ships the fair ones. "Key = Value" lines, keys and values in any letter case, "#" begins a
// comment. A line the door cannot use is told in the log and its key keeps its default: a
// mistake in the file never stops a call.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"

namespace kestrine {

inline constexpr const char* kSettingsFileName = "kestrine.ini";

// What becomes of a hand or a contest that a call's end cuts short (any end but the caller's
// own quit).
enum class HangUpRule {
  AsSpecified,  // nothing of it counts: the bet stays, the challenge waits or is not issued
  Settles,      // it is settled as it stands, as though the caller had played it out
};

// What the BBS's minutes limit.
enum class BbsTimeRule {
  TheDay,    // the day's allowance is the smaller of the daily limit and the BBS's minutes
  ThisCall,  // the day's allowance is the daily limit; the BBS's minutes bound this call only
};

// When a bank below the floor (10.00) is raised to it.
enum class BankFloorRule {
  EveryRedraw,  // at every redraw of the status panel
  OnceADay,     // at most once a day, when the day's first call signs on
};

// How a player's record keeps the day of his last call.
enum class DatesRule {
  Plain,   // month then day without zeros, as the door always wrote it: 01-15 and 11-05 both "115"
  Padded,  // MMDD with zeros, one text a day ("0115", "1105"), and the year beside it
};

// Which of the drop file's names is the player's, where the file holds both (DOOR32.SYS's real
// name and alias).
enum class DropNameRule {
  RealName,  // the real name, as the BBS keeps it
  Alias,     // the alias the caller goes by on the BBS
};

// The character set of the caller's terminal: what the door's code page 437 bytes are sent as,
// and what the caller's keys are read from.
enum class CharsetRule {
  Cp437,  // the bytes as they are, for a BBS terminal that draws code page 437
  Utf8,   // every byte as its Unicode character in UTF-8, and UTF-8 keys read back
  Auto,   // asked of the terminal at the start of the call; code page 437 when it does not say
};

struct Settings {
  HangUpRule hangUp = HangUpRule::AsSpecified;
  BankFloorRule bankFloor = BankFloorRule::EveryRedraw;
  BbsTimeRule bbsTime = BbsTimeRule::TheDay;
  // Players with fewer hands are left out of the place by winning average (a new record
  // starts with one hand played and one won); 0 leaves nobody out.
  int averageMinHands = 0;
  DatesRule dates = DatesRule::Plain;
  DropNameRule dropName = DropNameRule::RealName;
  CharsetRule charset = CharsetRule::Cp437;
};

// One key of the file: for reading it, for kestrine-admin and for the documentation.
struct SettingKey {
  std::string_view name;          // as the template spells it: "HangUp"
  std::string_view defaultValue;  // what no file, or no line for the key, means
  std::string_view fairValue;     // what the template ships
  std::string_view values;        // the values it takes, in words: "settles or as-specified"
  std::string_view meaning;       // one line, as kestrine-admin shows it
  // Puts a value into settings; false, and settings unchanged, when the key does not take it.
  bool (*apply)(Settings& settings, std::string_view value);
};

// Every key, in the order the template lists them.
std::span<const SettingKey> SettingKeys();
// The key of that name, in any letter case; null when there is none.
const SettingKey* FindSettingKey(std::string_view name);
// Every key's name, for a message or a help text: "HangUp, BbsTime and AverageMinHands".
std::string SettingKeyNames();

struct SettingsRead {
  Settings settings;
  bool present = false;  // the file is there
  // For each key of SettingKeys(), in that order: its value as the file writes it, or none
  // when the key keeps its default (no line for it, or a value it does not take on its last).
  std::vector<std::optional<std::string>> given = std::vector<std::optional<std::string>>(SettingKeys().size());
  // One log line each: a line that is no "Key = Value", an unknown key, a value its key does
  // not take, a file that is there but cannot be read.
  std::vector<std::string> problems;
};

// The settings of a file's text.
SettingsRead ParseSettings(std::string_view text);

// The settings in dir's KESTRINE.INI (its name in any case): the defaults when there is none,
// and when it cannot be read (a problem then says why).
SettingsRead ReadSettings(FileSystem& files, const std::filesystem::path& dir);

// Where dir's settings file is, or would be made.
std::filesystem::path SettingsPath(FileSystem& files, const std::filesystem::path& dir);

// The file's text with key set to value: the key's line replaced where it stands (a comment
// after the value kept), or a line added at the end with the file's line ends. Of several
// lines for the key, the last is replaced, as it is the one that counts. Every other line
// stays byte for byte.
std::string WithSetting(std::string_view text, const SettingKey& key, std::string_view value);

}  // namespace kestrine
