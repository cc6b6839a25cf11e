/*
 * Turns the text of an optional settings file into a Settings value, and edits one key of that
 * text. The kKeys table joins each key's spelling, default and help to a function that checks a
 * value and stores it. ParseSettings looks up each line's key, calls its function and gathers a
 * problem for what it cannot use; ReadSettings adds finding and loading the file. WithSetting
 * works on the raw text so that the other lines survive, and shares the reader's trimming and
 * comment rules so that both agree on which line sets a key.
 */
#include "common/settings.h"

#include <array>
#include <charconv>

#include "common/ascii.h"
#include "common/dos_names.h"
#include "common/file_io.h"

namespace kestrine {

namespace {

// The part of a line before its comment, without the blanks around it.
std::string_view Trimmed(std::string_view text) {
  // The carriage return counts as a blank, so lines ending in CR LF read like those ending in LF.
  constexpr std::string_view kBlanks = " \t\r";
  const std::size_t first = text.find_first_not_of(kBlanks);
  // An all-blank text must leave here: substr with npos as its start would throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The first # ends the content wherever it stands, so no key or value can hold one; without a #,
// npos keeps the whole line.
std::string_view BeforeComment(std::string_view line) { return line.substr(0, line.find('#')); }

// A key of named values: the field takes the value whose name is given (in any case).
template <typename Rule>
struct Choice {
  std::string_view name;
  Rule rule;
};

// Rule is deduced from the field and N from the braced list, so callers name neither. The field
// stays untouched when no name matches, as SettingKey::apply promises.
template <typename Rule, std::size_t N>
bool ApplyChoice(Rule& field, std::string_view value, const Choice<Rule> (&choices)[N]) {
  for (const Choice<Rule>& choice : choices) {
    if (EqualsIgnoringAsciiCase(value, choice.name)) {
      field = choice.rule;
      return true;
    }
  }
  return false;
}

bool ApplyHangUp(Settings& settings, std::string_view value) {
  return ApplyChoice(settings.hangUp, value,
                     {{"settles", HangUpRule::Settles}, {"as-specified", HangUpRule::AsSpecified}});
}

bool ApplyBbsTime(Settings& settings, std::string_view value) {
  return ApplyChoice(settings.bbsTime, value, {{"this-call", BbsTimeRule::ThisCall}, {"the-day", BbsTimeRule::TheDay}});
}

bool ApplyBankFloor(Settings& settings, std::string_view value) {
  return ApplyChoice(settings.bankFloor, value,
                     {{"once-a-day", BankFloorRule::OnceADay}, {"every-redraw", BankFloorRule::EveryRedraw}});
}

bool ApplyDates(Settings& settings, std::string_view value) {
  return ApplyChoice(settings.dates, value, {{"padded", DatesRule::Padded}, {"plain", DatesRule::Plain}});
}

bool ApplyDropName(Settings& settings, std::string_view value) {
  return ApplyChoice(settings.dropName, value, {{"real", DropNameRule::RealName}, {"alias", DropNameRule::Alias}});
}

bool ApplyCharset(Settings& settings, std::string_view value) {
  return ApplyChoice(settings.charset, value,
                     {{"auto", CharsetRule::Auto}, {"utf8", CharsetRule::Utf8}, {"cp437", CharsetRule::Cp437}});
}

bool ApplyAverageMinHands(Settings& settings, std::string_view value) {
  constexpr int kMostHands = 65535;  // the most a record counts
  int hands = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), hands);
  // Parsing stops at the first character that is no digit, so "10x" fails the end test; an empty
  // value or one too large for an int sets error, and "-1" parses but fails the range.
  if (error != std::errc() || end != value.data() + value.size() || hands < 0 || hands > kMostHands) return false;
  settings.averageMinHands = hands;
  return true;
}

// Each default must name the same choice as the initialisers in Settings: an absent key keeps the
// initialiser, while a refused value makes ParseSettings apply this text. The order here is also
// the order of SettingsRead::given.
constexpr std::array<SettingKey, 7> kKeys = {{
    {"HangUp", "as-specified", "settles", "settles or as-specified",
     "a hand or a contest cut short by a hang-up is settled as it stands (settles), or counts for nothing",
     ApplyHangUp},
    {"BbsTime", "the-day", "this-call", "this-call or the-day",
     "the BBS's minutes bound this call only (this-call), or the whole day's allowance", ApplyBbsTime},
    {"BankFloor", "every-redraw", "once-a-day", "once-a-day or every-redraw",
     "a bank below 10.00 is raised to it at most once a day, at sign-on (once-a-day), or at every redraw",
     ApplyBankFloor},
    {"AverageMinHands", "0", "10", "a whole number from 0 to 65535",
     "players with fewer hands than this are left out of the place by winning average", ApplyAverageMinHands},
    {"Dates", "plain", "padded", "padded or plain",
     "a last date is kept as MMDD with its year, one text a day (padded), or month and day without zeros",
     ApplyDates},
    {"DropName", "real", "real", "real or alias",
     "the player is the drop file's real name (real), or the alias it gives beside it (DOOR32.SYS, DOOR.SYS)",
     ApplyDropName},
    {"Charset", "cp437", "auto", "auto, utf8 or cp437",
     "the caller's terminal is asked whether it reads UTF-8 (auto), is sent UTF-8 (utf8), or code page 437",
     ApplyCharset},
}};

}  // namespace

std::span<const SettingKey> SettingKeys() { return kKeys; }

// The result points into kKeys, which lasts as long as the program; ParseSettings relies on that
// to work out the key's index.
const SettingKey* FindSettingKey(std::string_view name) {
  for (const SettingKey& key : kKeys) {
    if (EqualsIgnoringAsciiCase(key.name, name)) return &key;
  }
  return nullptr;
}

std::string SettingKeyNames() {
  std::string names;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    names += (i == 0 ? "" : i + 1 == kKeys.size() ? " and " : ", ") + std::string(kKeys[i].name);
  }
  return names;
}

SettingsRead ParseSettings(std::string_view text) {
  SettingsRead read;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline empties the text here, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    const std::string_view body = Trimmed(BeforeComment(line));
    if (body.empty()) continue;
    const std::string where = "KESTRINE.INI line " + std::to_string(number) + ": ";
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) {
      read.problems.push_back(where + "\"" + std::string(body) + "\" is no Key = Value; ignored");
      continue;
    }
    // Only the first = splits the line, so further ones belong to the value. "Dates =" gives an
    // empty value, which is then refused like any other wrong one.
    const std::string_view name = Trimmed(body.substr(0, equals));
    const std::string_view value = Trimmed(body.substr(equals + 1));
    const SettingKey* key = FindSettingKey(name);
    if (key == nullptr) {
      read.problems.push_back(where + "no key is named \"" + std::string(name) + "\"; ignored");
      continue;
    }
    std::optional<std::string>& given = read.given[static_cast<std::size_t>(key - kKeys.data())];
    if (key->apply(read.settings, value)) {
      given = std::string(value);
    } else {
      // The default is put back because an earlier line may already have set the key: "Dates =
      // padded" followed by "Dates = maybe" ends as plain with nothing in given, so the last line
      // counts even when it is refused.
      read.problems.push_back(where + std::string(key->name) + " takes " + std::string(key->values) + ", not \"" +
                              std::string(value) + "\"; " + std::string(key->defaultValue) + " is used");
      (void)key->apply(read.settings, key->defaultValue);
      given.reset();
    }
  }
  return read;
}

std::filesystem::path SettingsPath(FileSystem& files, const std::filesystem::path& dir) {
  return FindDosFile(files, dir, kSettingsFileName);
}

SettingsRead ReadSettings(FileSystem& files, const std::filesystem::path& dir) {
  const std::filesystem::path path = SettingsPath(files, dir);
  Result<std::string> text = ReadFileBytes(files, path);
  if (text.ok()) {
    SettingsRead read = ParseSettings(*text);
    read.present = true;
    return read;
  }
  SettingsRead read;
  // A missing file is normal and leaves present false with no problem; any other failure is
  // reported and counts the file as present.
  if (text.status().code() != StatusCode::NotFound) {
    read.present = true;
    read.problems.push_back("the settings cannot be read (" + text.status().Text() + "); every key has its default");
  }
  return read;
}

namespace {

// The text's lines, each with its line end.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // Each piece keeps its newline, so joining the pieces gives the text back byte for byte.
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
    text.remove_prefix(lines.back().size());
  }
  return lines;
}

// The key's name as the line spells it, or nothing when the line sets no such key.
std::optional<std::string_view> NameOnLine(std::string_view line, const SettingKey& key) {
  // The comment is cut first, so "#Dates = plain" does not count as a line for the key.
  const std::string_view body = BeforeComment(line);
  const std::size_t equals = body.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = Trimmed(body.substr(0, equals));
  if (!EqualsIgnoringAsciiCase(name, key.name)) return std::nullopt;
  return name;
}

}  // namespace

std::string WithSetting(std::string_view text, const SettingKey& key, std::string_view value) {
  const std::vector<std::string_view> lines = LinesOf(text);
  // The last line of the key is the one the reader goes by.
  std::size_t last = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (NameOnLine(lines[i], key)) last = i;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (i != last) {
      out += line;
      continue;
    }
    // The key's spelling and the comment after the value stay as the sysop wrote them.
    const std::size_t comment = line.find('#');
    // With Dates set to padded, "Dates = plain # old" keeps "  # old" here, loses its line end
    // below, and comes out as "Dates = padded  # old" with a line end of the same kind.
    std::string kept = comment == std::string_view::npos ? "" : "  " + std::string(line.substr(comment));
    if (!kept.empty() && kept.back() == '\n') kept.pop_back();
    if (!kept.empty() && kept.back() == '\r') kept.pop_back();
    const bool crlf = line.ends_with("\r\n");
    // The dereference holds because last is only set to a line where NameOnLine gave a name. A
    // replaced final line that had no newline gains one.
    out += std::string(*NameOnLine(line, key)) + " = " + std::string(value) + kept + (crlf ? "\r\n" : "\n");
  }
  if (last == lines.size()) {
    // A line added to a file of DOS line ends takes them too.
    const char* lineEnd = !lines.empty() && lines.back().ends_with("\r\n") ? "\r\n" : "\n";
    // Without this, an unterminated last line would run into the new key.
    if (!out.empty() && out.back() != '\n') out += lineEnd;
    out += std::string(key.name) + " = " + std::string(value) + lineEnd;
  }
  return out;
}

}  // namespace kestrine
