/*
 * Turns a list of file writes into one string of bytes and back, and carries the list out.
 * WriteJournal encodes and stores it; CompleteJournal decodes it through ReadJournal, passes the
 * entries to MakeJournalWrite in stored order and removes the journal after the last one succeeds.
 * A failed write leaves the journal in place, so a later call starts again from the first entry.
 */
#include "common/file_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "common/fd_io.h"
#include "common/file_replace.h"
#include "common/regular_file.h"
#include "common/text_file.h"
#include "common/unique_fd.h"

namespace kestrine {
namespace {

// "KESTSTEP", the count of writes, then each write: 1 for one at an offset (then the offset)
// or 0 for a whole file, the path, the bytes. Numbers are little-endian, 8 bytes each.
constexpr std::string_view kMagic = "KESTSTEP";
// Far beyond any data file, and still a file offset.
constexpr uint64_t kFurthestOffset = uint64_t{1} << 40;

void PutNumber(std::string& out, uint64_t value) {
  // Lowest byte first: 258 becomes 02 01 followed by six zero bytes.
  for (int byte = 0; byte < 8; ++byte) out.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
}

void PutText(std::string& out, std::string_view text) {
  PutNumber(out, text.size());
  out += text;
}

// Reads from the front of a journal's bytes, each taking false once they run out.
class JournalReader {
 public:
  explicit JournalReader(std::string_view bytes) : rest_(bytes) {}
  bool Number(uint64_t& value) {
    if (rest_.size() < 8) return false;
    value = 0;
    for (int byte = 7; byte >= 0; --byte) value = value << 8 | static_cast<uint8_t>(rest_[static_cast<std::size_t>(byte)]);
    rest_.remove_prefix(8);
    return true;
  }
  bool Text(std::string& text) {
    uint64_t size = 0;
    // The length is compared with what is left before it is used, so a damaged one ends the
    // reading instead of asking for a huge string.
    if (!Number(size) || size > rest_.size()) return false;
    text.assign(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return true;
  }
  bool Magic() {
    if (!rest_.starts_with(kMagic)) return false;
    rest_.remove_prefix(kMagic.size());
    return true;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

int WriteAtOffset(const std::filesystem::path& file, uint64_t offset, std::string_view bytes) {
  UniqueFd fd;
  if (int error = OpenRegularFile(file, O_WRONLY, fd)) return error;
  if (int error = WriteAllAt(fd.get(), bytes.data(), bytes.size(), static_cast<off_t>(offset))) return error;
  // CompleteJournal may remove the journal once this write reports success, so the bytes have to
  // be on disk by then.
  if (::fdatasync(fd.get()) != 0) return errno;
  return 0;
}

}  // namespace

FileError WriteJournal(const std::filesystem::path& journal, const std::vector<JournalWrite>& writes) {
  std::string bytes(kMagic);
  PutNumber(bytes, writes.size());
  for (const JournalWrite& write : writes) {
    PutNumber(bytes, write.offset ? 1 : 0);
    if (write.offset) PutNumber(bytes, *write.offset);
    PutText(bytes, write.file.string());
    PutText(bytes, write.bytes);
  }
  return ReplaceFileContents(journal, bytes);
}

std::optional<std::vector<JournalWrite>> ReadJournal(const std::filesystem::path& journal, FileError* error) {
  std::optional<std::string> bytes = ReadFileBytes(journal, error);
  if (!bytes) return std::nullopt;
  JournalReader reader(*bytes);
  std::vector<JournalWrite> writes;
  uint64_t count = 0;
  bool whole = reader.Magic() && reader.Number(count);
  // The count is taken from the file as it stands; one that is too large stops the loop at the
  // first entry that does not read.
  for (uint64_t i = 0; whole && i < count; ++i) {
    JournalWrite write;
    uint64_t atOffset = 0;
    std::string file;
    whole = reader.Number(atOffset) && atOffset <= 1;
    // emplace() stores a zero and hands Number the reference to fill. The limit keeps the later
    // cast to off_t in range.
    if (whole && atOffset == 1) whole = reader.Number(write.offset.emplace()) && *write.offset <= kFurthestOffset;
    whole = whole && reader.Text(file) && !file.empty() && reader.Text(write.bytes);
    write.file = file;
    // An entry that broke off is added too, but the check below then drops the whole list.
    writes.push_back(std::move(write));
  }
  // Bytes left after the last entry count as damage, just like a journal that ends early.
  if (!whole || !reader.AtEnd()) {
    if (error != nullptr) *error = FileError{EBADMSG, journal};
    return std::nullopt;
  }
  return writes;
}

FileError MakeJournalWrite(const JournalWrite& write) {
  if (!write.offset) return ReplaceFileContents(write.file, write.bytes);
  return FileError{WriteAtOffset(write.file, *write.offset, write.bytes), write.file};
}

JournalOutcome CompleteJournal(const std::filesystem::path& journal, FileError* error) {
  struct stat info {};
  // Only ENOENT means there is no journal; other lstat failures go on to ReadJournal. As lstat
  // does not follow links, a dangling link is not taken for a missing journal.
  if (::lstat(journal.c_str(), &info) != 0 && errno == ENOENT) return JournalOutcome::None;
  std::optional<std::vector<JournalWrite>> writes = ReadJournal(journal, error);
  if (!writes) return JournalOutcome::Failed;
  // The journal has been decoded to its end by now, so a damaged one changes no file.
  for (const JournalWrite& write : *writes) {
    if (FileError failed = MakeJournalWrite(write)) {
      if (error != nullptr) *error = failed;
      return JournalOutcome::Failed;
    }
  }
  if (FileError failed = RemoveFileDurably(journal)) {
    if (error != nullptr) *error = failed;
    return JournalOutcome::Failed;
  }
  return JournalOutcome::Completed;
}

}  // namespace kestrine
