// The setup program: asks the sysop for the settings and writes the configuration file.
#include "setup/setup_program.h"

int main() {
  kestrine::setup::StdioConsole console;
  try {
    kestrine::setup::RunSetup(console, "");
    return 0;
  } catch (const kestrine::setup::SetupStopped& stop) {
    kestrine::setup::ReportStop(console, stop);
    return stop.exitCode();
  }
}
