/*
 * Settles a yes-or-no question in a fixed order: the yes flag first, then the lack of a terminal,
 * then one typed line.
 */
#include "admin/confirmation.h"

#include <string>

#include "common/ascii.h"

namespace kestrine::admin {

bool Confirmed(AdminIo& io, bool yes, std::string_view question) {
  if (yes) return true;
  if (!io.inputIsTerminal) {
    io.err << "kestrine-admin: " << question << " Not done: give --yes to do it without a terminal.\n";
    return false;
  }
  io.out << question << " [y/N] " << std::flush;
  const std::optional<std::string> answer = io.readLine ? io.readLine() : std::nullopt;
  // Only the end is trimmed: "yes \r" passes, " yes" does not. End of input counts as no.
  std::string said = answer ? AsciiUpper(*answer) : "";
  while (!said.empty() && (said.back() == ' ' || said.back() == '\r')) said.pop_back();
  if (said == "Y" || said == "YES") return true;
  io.err << "kestrine-admin: not done.\n";
  return false;
}

}  // namespace kestrine::admin
