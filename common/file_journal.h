#pragma once
// Writes that belong together across files: a stake that leaves a bank in the player file and
// arrives in a challenge record. Before either is made, both go into a journal file in one
// step; once both are made the journal is removed. A journal still there later belongs to a
// run killed in between, and making its writes again finishes what that run began: each one
// puts the same bytes in the same place, so a write made twice does no harm.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_error.h"

namespace kestrine {

struct JournalWrite {
  std::filesystem::path file;
  // Where in the file the bytes go; no value: they replace the file's contents whole
  // (common/file_replace.h).
  std::optional<uint64_t> offset;
  std::string bytes;
};

// Puts the writes into the journal at path in one step (common/file_replace.h): afterwards
// the journal is there whole, or not at all. Returns no error, or what failed.
FileError WriteJournal(const std::filesystem::path& journal, const std::vector<JournalWrite>& writes);

// The writes a journal holds; no value when it cannot be read or is not whole (why in error).
std::optional<std::vector<JournalWrite>> ReadJournal(const std::filesystem::path& journal, FileError* error);

// Makes one write, flushed to disk before it returns. Returns no error, or what failed.
FileError MakeJournalWrite(const JournalWrite& write);

// A journal whose writes have been made is removed with RemoveFileDurably
// (common/file_replace.h).

enum class JournalOutcome {
  None,       // no journal there
  Completed,  // its writes made again, and the journal removed
  Failed,     // it cannot be read, a write cannot be made or it cannot be removed (why in
              // error); what of it is left stays there
};

// Finishes what a killed run left in the journal at path.
JournalOutcome CompleteJournal(const std::filesystem::path& journal, FileError* error = nullptr);

}  // namespace kestrine
