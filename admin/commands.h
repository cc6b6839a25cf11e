#pragma once
// The subcommands, one file each; each returns the exit status.
#include "admin/admin_run.h"

namespace kestrine::admin {

int RunList(AdminRun& run);
int RunShow(AdminRun& run);
int RunSet(AdminRun& run);
int RunDelete(AdminRun& run);
int RunChallenges(AdminRun& run);
int RunReset(AdminRun& run);
int RunCheck(AdminRun& run);
int RunBulletin(AdminRun& run);
int RunSettings(AdminRun& run);

}  // namespace kestrine::admin
