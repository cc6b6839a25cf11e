// The setup program: asks the sysop for the settings and writes the configuration file.
#include "common/system_file_system.h"
#include "setup/setup_program.h"

int main() {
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
