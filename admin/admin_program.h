#pragma once
// kestrine-admin: reads the command line and runs the subcommand.
#include <string>
#include <vector>

#include "admin/admin_io.h"

namespace kestrine::admin {

// args are the words after the program's name. Returns the exit status (exit_status.h).
int RunAdmin(const std::vector<std::string>& args, AdminIo& io);

}  // namespace kestrine::admin
