// kestrine-admin: the sysop's maintenance program for the door's data files.
#include <unistd.h>

#include <iostream>

#include "admin/admin_program.h"
#include "common/system_clock.h"
#include "common/system_file_system.h"

int main(int argc, char** argv) {
  kestrine::SystemClock clock;
  kestrine::SystemFileSystem files;
  // Interactive input is claimed just when isatty answers 1, its one value for a terminal.
  kestrine::admin::AdminIo io{std::cout, std::cerr, clock, files, isatty(STDIN_FILENO) == 1, [] {
                                std::string line;
                                // End of input gives no value at all, which keeps it apart from a
                                // blank line, which gives an empty string.
                                if (!std::getline(std::cin, line)) return std::optional<std::string>();
                                return std::optional<std::string>(line);
                              }};
  const int status = kestrine::admin::RunAdmin(std::vector<std::string>(argv + 1, argv + argc), io);
  std::cout.flush();
  return status;
}
