// The setup program: asks the sysop for the settings and writes the configuration file.
#include <cstdio>
#include <string>
#include <string_view>

#include "common/program_version.h"
#include "common/system_file_system.h"
#include "setup/setup_program.h"

namespace {

// The doubled backslashes print as \n, so the sample command shows its escapes whole and the
// shell's printf turns them into line ends.
constexpr char kHelp[] =
    "usage: kestrine-setup\n"
    "       kestrine-setup --help | --version\n"
    "\n"
    "Writes KESTRINE.DAT, the configuration of The Kestrine Poker, in the current directory\n"
    "(the door's). It shows setup.pok there and asks six questions: the BBS's name, the\n"
    "directory where the BBS writes the drop file, the COM port (1-4), the minutes a player\n"
    "may play a day, the money a new player starts with, and whether the modem's speed is\n"
    "locked (then that speed). The answers may be piped in, one a line:\n"
    "\n"
    "  printf 'My BBS\\n/bbs/node1\\n1\\n30\\n500\\nN\\n' | kestrine-setup\n"
    "\n"
    "See kestrine-setup(6).\n";

// Any other argument is passed over, as it always was.
int AnswerAboutItself(std::string_view argument) {
  const std::string text = argument == "--help" ? std::string(kHelp) : kestrine::VersionLine("kestrine-setup");
  // The flush is tested as well because fputs may only fill the buffer: a full disk can show
  // itself first there, and then the exit code is 1.
  return std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The first of the two options found decides, so --version --help prints the version; nothing is
  // asked and no file is written.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "--version") return AnswerAboutItself(argument);
  }
  // Made outside the try block, so that the handler can still write to it.
  kestrine::setup::StdioConsole console;
  kestrine::SystemFileSystem files;
  try {
    kestrine::setup::RunSetup(console, files, "");
    return 0;
  } catch (const kestrine::setup::SetupStopped& stop) {
    kestrine::setup::ReportStop(console, stop);
    return stop.exitCode();
  }
}
