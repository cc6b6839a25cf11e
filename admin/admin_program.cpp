/*
 * Turns a command line into one exit status: parse, answer help or version, else run the handler
 * that the command's name picks from a table.
 */
#include "admin/admin_program.h"

#include <map>

#include "admin/commands.h"
#include "admin/exit_status.h"
#include "common/program_version.h"

namespace kestrine::admin {

int RunAdmin(const std::vector<std::string>& args, AdminIo& io) {
  Arguments parsed;
  try {
    parsed = ParseArguments(args);
  } catch (const UsageError& wrong) {
    io.err << "kestrine-admin: " << wrong.what() << "\n" << UsageText();
    return kUsage;
  }
  if (parsed.help) {
    io.out << HelpText();
    return kDone;
  }
  if (parsed.version) {
    io.out << VersionLine("kestrine-admin");
    return kDone;
  }
  static const std::map<std::string, int (*)(AdminRun&)> kCommands = {
      {"list", RunList},
      {"show", RunShow},
      {"set", RunSet},
      {"delete", RunDelete},
      {"challenges", RunChallenges},
      {"reset", RunReset},
      {"check", RunCheck},
      {"bulletin", RunBulletin},
      {"settings", RunSettings},
  };
  AdminRun run{parsed, io};
  // at() throws std::out_of_range for a name the map lacks, so each command in the parser's rule
  // table needs an entry here too.
  return kCommands.at(parsed.command)(run);
}

}  // namespace kestrine::admin
