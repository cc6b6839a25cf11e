// bulletin: today's top players as the three score bulletins, for the BBS's bulletin menu
// and its web page; run from the BBS's nightly event or cron.
#include "admin/commands.h"
#include "admin/exit_status.h"
#include "bulletin/bulletins.h"
#include "common/door_config.h"
#include "common/path_text.h"

namespace kestrine::admin {

int RunBulletin(AdminRun& run) {
  int status = kDone;
  const std::optional<OpenFiles> files = Open(run, Use::Read, false, status);
  if (!files) return status;
  const Result<DoorConfig> config = ReadDoorConfig(run.io.files, run.args.dir);
  if (!config.ok()) return Complain(run, kCannotRead, "cannot read the BBS's name: " + config.status().Text());
  const bulletin::Bulletins drawn =
      bulletin::DrawBulletins(files->players.table, run.args.top, run.args.minHands, config->bbsName,
                              run.io.clock.Now());
  const std::filesystem::path out = run.args.outDir.value_or(run.args.dir);
  if (Status failed = bulletin::WriteBulletins(run.io.files, out, drawn); !failed.ok()) {
    return ChangeFailed(run, failed);
  }
  for (std::string_view name : {bulletin::kAnsiFileName, bulletin::kAsciiFileName, bulletin::kHtmlFileName}) {
    run.io.out << "wrote " << PathText(out / name) << "\n";
  }
  return kDone;
}

}  // namespace kestrine::admin
