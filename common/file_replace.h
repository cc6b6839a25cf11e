#pragma once
// Data files belong to the sysop and the players: a file is replaced whole or not at all.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "common/file_system.h"

namespace kestrine {

// Writes contents to a temporary file beside the file's real location (a symbolic link is
// followed and stays a link), flushes it to disk and renames it over the file. On a failure
// the old file is untouched and the status names the file given. A name that is there but is
// no regular file is refused.
Status ReplaceFileContents(FileSystem& files, const std::filesystem::path& path, std::string_view contents);

// A temporary file made ahead beside the file a path leads to, with room for about size
// bytes: a replacement made later, under a lock, then only writes into it, where making the
// file and finding room for its bytes would hold every other node up.
struct ReadyTemporary {
  OpenFile file;
  std::filesystem::path target;  // the file it is to replace
};
Result<ReadyTemporary> MakeReadyTemporary(FileSystem& files, const std::filesystem::path& path, uint64_t size);
// ReplaceFileContents through ready, when it lies beside the file path leads to now: its
// file is used up either way (a temporary that no longer fits is removed).
Status ReplaceFileContents(FileSystem& files, const std::filesystem::path& path, std::string_view contents,
                           ReadyTemporary& ready);
// Removes a ready temporary that no replacement used; a leftover of it is removed by the
// next call, as after a kill.
void DiscardReadyTemporary(FileSystem& files, ReadyTemporary& ready);

// The file a chain of symbolic links ends at (which need not exist yet).
Result<std::filesystem::path> FollowLinks(FileSystem& files, const std::filesystem::path& path);

// The file a name leads to, links followed, as an absolute path (whether or not it exists):
// nodes of one BBS that link a shared file into their own directories all meet there.
std::filesystem::path RealPath(const std::filesystem::path& path);

// Writes contents to a new file under the name path itself, never through it, with the
// permissions (and, where the process may, the owner) that like gives: a temporary beside it
// (named as ReplaceFileContents names one for namedFor, which lies in the same directory, so
// that RemoveAbandonedTemporaries(namedFor) finds a leftover), flushed, then renamed over
// whatever has the name. A symbolic link of that name is replaced, and what it leads to is
// left alone; a directory there is refused. On a failure the name is as it was.
Status WriteNewFile(FileSystem& files, const std::filesystem::path& path, std::string_view contents,
                    const std::filesystem::path& namedFor, const FileInfo& like);

// Removes the file, and flushes its directory so that the removal outlasts a crash of the
// machine as well; a file that is not there is no error.
Status RemoveFileDurably(FileSystem& files, const std::filesystem::path& path);

// The temporary files that replacements of the paths' files left when their writer was
// killed in the middle: regular files beside each file's real location, named as
// ReplaceFileContents names them, whose writing process is gone. Removes them and returns
// where they were; any other file, and one whose writer may still run, is left alone. Each
// directory is listed once, however many of the files lie in it.
std::vector<std::filesystem::path> RemoveAbandonedTemporaries(FileSystem& files,
                                                              const std::vector<std::filesystem::path>& paths);

}  // namespace kestrine
