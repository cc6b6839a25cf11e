// bulletin: the score bulletins, which come from a library of their own not yet part of
// this program.
#include "admin/commands.h"
#include "admin/exit_status.h"

namespace kestrine::admin {

int RunBulletin(AdminRun& run) { return Complain(run, kNotBuilt, "bulletin: not built into this kestrine-admin"); }

}  // namespace kestrine::admin
