/*
 * Serves the release text from a macro that must expand to a string literal, so the view stays
 * valid.
 */
#include "common/program_version.h"

#ifndef KESTRINE_VERSION
#error "the build gives KESTRINE_VERSION from its project() line"
#endif

namespace kestrine {

std::string_view ReleaseNumber() { return KESTRINE_VERSION; }

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + std::string(ReleaseNumber()) + "\n";
}

}  // namespace kestrine
