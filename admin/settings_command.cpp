// settings: what KESTRINE.INI sets, key by key, or a change of some keys. The door reads the
// file at the start of each call and never writes it, so a change needs no guard against a
// call in progress: a call playing now keeps what it read, the next one reads the new file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "admin/commands.h"
#include "admin/exit_status.h"
#include "admin/file_changes.h"
#include "common/dos_names.h"
#include "common/file_io.h"
#include "common/path_text.h"
#include "common/settings.h"

namespace kestrine::admin {

namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::size_t IndexOf(const SettingKey& key) { return static_cast<std::size_t>(&key - SettingKeys().data()); }

int ShowSettings(AdminRun& run) {
  // A directory that cannot be looked in is not a directory without settings.
  const Result<std::filesystem::path> path = LookUpDosFile(run.io.files, run.args.dir, kSettingsFileName);
  if (!path.ok()) return Complain(run, kCannotRead, "cannot look for the settings file: " + path.status().Text());
  // A file that is there but cannot be read is shown as the door takes it (every key at its
  // default, and a problem saying why), and a script hears of it from the exit status.
  const Result<std::string> bytes = ReadFileBytes(run.io.files, *path);
  const bool unreadable = !bytes.ok() && bytes.status().code() != StatusCode::NotFound;
  const SettingsRead read = ReadSettings(run.io.files, run.args.dir);
  std::ostream& out = run.io.out;
  if (read.present) {
    out << "Settings of " << PathText(*path) << ", read at the start of every call:\n";
  } else {
    out << "No KESTRINE.INI in " << PathText(run.args.dir) << ": every key has its default.\n";
  }
  for (const SettingKey& key : SettingKeys()) {
    const std::optional<std::string>& given = read.given[IndexOf(key)];
    out << key.name << " = " << (given ? *given + " (from the file)" : std::string(key.defaultValue) + " (the default)")
        << "\n";
    out << "    " << key.values << "; the default " << key.defaultValue << ", the template's " << key.fairValue << "\n";
    out << "    " << key.meaning << "\n";
  }
  if (!read.problems.empty()) {
    out << "Problems, as the door logs them at each call:\n";
    for (const std::string& problem : read.problems) out << "    " << problem << "\n";
  }
  return unreadable ? kCannotRead : kDone;
}

}  // namespace

int RunSettings(AdminRun& run) {
  if (run.args.operands.empty()) return ShowSettings(run);

  // Every value is checked against its key before the file is read: a wrong one changes nothing.
  std::vector<std::pair<const SettingKey*, std::string>> wanted;
  std::vector<std::string> problems;
  for (const std::string& operand : run.args.operands) {
    const std::size_t equals = operand.find('=');
    if (equals == std::string::npos) {
      problems.push_back("\"" + operand + "\": not KEY=VALUE with KEY one of " + SettingKeyNames());
      continue;
    }
    const std::string_view name = Trimmed(std::string_view(operand).substr(0, equals));
    const std::string value(Trimmed(std::string_view(operand).substr(equals + 1)));
    const SettingKey* key = FindSettingKey(name);
    Settings scratch;
    if (key == nullptr) {
      problems.push_back("no key is named \"" + std::string(name) + "\"; the keys are " + SettingKeyNames());
    } else if (!key->apply(scratch, value)) {
      problems.push_back(std::string(key->name) + " takes " + std::string(key->values) + ", not \"" + value + "\"");
    } else {
      wanted.emplace_back(key, value);
    }
  }
  if (!problems.empty()) {
    for (const std::string& problem : problems) Complain(run, kUsage, problem);
    return Complain(run, kUsage, "nothing was changed");
  }

  const Result<std::filesystem::path> path = LookUpDosFile(run.io.files, run.args.dir, kSettingsFileName);
  if (!path.ok()) return Complain(run, kCannotRead, "cannot look for the settings file: " + path.status().Text());
  FileChange change{*path, "", "", false};
  Result<std::string> bytes = ReadFileBytes(run.io.files, *path);
  if (bytes.ok()) {
    change.before = std::move(*bytes);
  } else if (bytes.status().code() == StatusCode::NotFound) {
    change.absent = true;
  } else {
    return Complain(run, kCannotRead, "cannot read the settings file: " + bytes.status().Text());
  }
  const SettingsRead before = ParseSettings(change.before);
  change.after = change.before;
  std::vector<std::string> told;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const auto& [key, value] = wanted[i];
    bool later = false;  // the same key again further on the line: that one counts
    for (std::size_t j = i + 1; j < wanted.size(); ++j) later = later || wanted[j].first == key;
    if (later) continue;
    if (before.given[IndexOf(*key)] == value) {
      told.push_back(std::string(key->name) + " is " + value + " already");
      continue;
    }
    change.after = WithSetting(change.after, *key, value);
    told.push_back("set " + std::string(key->name) + " = " + value);
  }
  if (change.after == change.before && !change.absent) {
    for (const std::string& line : told) run.io.out << line << "\n";
    run.io.out << "nothing was written\n";
    return kDone;
  }
  if (Status failed = ApplyChanges(run.args.dir, {change}, run.io); !failed.ok()) return ChangeFailed(run, failed);
  for (const std::string& line : told) run.io.out << line << "\n";
  run.io.out << (change.absent ? "made " : "wrote ") << PathText(*path) << "\n";
  return kDone;
}

}  // namespace kestrine::admin
