// check: reads every file the door reads and reports; --repair writes the sound form.
#include "admin/check_findings.h"
#include "admin/commands.h"
#include "admin/confirmation.h"
#include "admin/exit_status.h"
#include "admin/file_changes.h"

namespace kestrine::admin {

namespace {

const char* SeverityWord(Severity severity) {
  switch (severity) {
    case Severity::Note: return "note";
    case Severity::Problem: return "problem";
    case Severity::Unreadable: return "cannot read";
  }
  // Reached only by a value outside the three enumerators.
  return "";
}

void Report(std::ostream& out, const CheckReport& report) {
  for (const Finding& finding : report.findings) {
    out << finding.file << ": " << SeverityWord(finding.severity) << ": " << finding.text << "\n";
  }
  // The closing words follow the worst finding, so a report with nothing but notes still says the
  // files are sound.
  switch (report.ExitStatus()) {
    case 0: out << "The files are sound.\n"; break;
    case 1: out << "Problems found.\n"; break;
    default: out << "A file cannot be read.\n"; break;
  }
}

// Every finding is either mended or named as left, with why: the status is 0 only when the
// next check finds nothing.
int Repair(AdminRun& run, const CheckReport& report) {
  if (!report.players || !report.challenges) {
    return Complain(run, kCannotRead, "nothing was repaired: a data file cannot be read");
  }
  const Repaired repaired = RepairFiles(*report.players, *report.challenges);
  const std::vector<Left> left = LeftByRepair(report, repaired);
  if (repaired.players == report.players->bytes && repaired.challenges == report.challenges->bytes()) {
    run.io.out << "Nothing in the data files to repair.\n";
  } else {
    if (!Confirmed(run.io, run.args.yes, "Write the repaired files (the originals are kept)?")) return kNotConfirmed;
    // Challenges first: a stake dropped with its challenge goes back to a bank afterwards.
    const std::vector<FileChange> changes = {
        {report.challenges->path(), report.challenges->bytes(), repaired.challenges},
        {report.players->path, report.players->bytes, repaired.players},
    };
    if (Status failed = ApplyChanges(run.args.dir, changes, run.io); !failed.ok()) return ChangeFailed(run, failed);
    for (const std::string& line : repaired.done) run.io.out << line << "\n";
    run.io.out << (left.empty() ? "Repaired.\n" : "Repaired, but for what is left below.\n");
  }
  for (const Left& l : left) {
    run.io.out << "not repaired: " << l.finding.file << ": " << l.finding.text << "; " << l.why << "\n";
  }
  return left.empty() ? kDone : kProblemsFound;
}

}  // namespace

int RunCheck(AdminRun& run) {
  int status = kDone;
  const std::optional<GameGuard> guard = HoldOrComplain(run, run.args.repair, status);
  if (!guard) return status;
  if (run.args.repair && !FinishKilledStep(run)) return kCannotRead;
  const CheckReport report = CheckFiles(run.io.files, run.args.dir);
  Report(run.io.out, report);
  if (!run.args.repair) return report.ExitStatus();
  return Repair(run, report);
}

}  // namespace kestrine::admin
