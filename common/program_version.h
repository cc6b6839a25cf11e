#pragma once
// The release of the programs, as each one's --version gives it. The number has one home,
// the build's project() line, which hands it to this file alone.
#include <string>
#include <string_view>

namespace kestrine {

// The release number, as "1.1.0".
std::string_view ReleaseNumber();

// What --version prints: the program's name and the release, as "kestrine 1.1.0", with the
// line's end.
std::string VersionLine(std::string_view program);

}  // namespace kestrine
