#pragma once
// Destructive subcommands ask first: on a terminal the sysop answers; a script must say
// --yes, and without it nothing is done.
#include <string_view>

#include "admin/admin_io.h"

namespace kestrine::admin {

// True with --yes, or when the sysop answers y or yes on a terminal. Otherwise says why
// nothing is done.
bool Confirmed(AdminIo& io, bool yes, std::string_view question);

}  // namespace kestrine::admin
