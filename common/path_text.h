#pragma once
// A path as a message shows it. File names come from the sysop's directories, from a link's
// target or from a damaged file, and may hold any byte but zero and the slash: a message that
// took them raw could move the sysop's cursor, clear his screen or split a log line.
#include <filesystem>
#include <string>

namespace kestrine {

// The path with each control byte (1 to 31, and 127) as \xNN in lower-case hexadecimal, so
// that the sysop sees which byte it is and can still find the file; every other byte as it is.
std::string PathText(const std::filesystem::path& path);

}  // namespace kestrine
