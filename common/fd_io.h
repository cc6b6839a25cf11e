#pragma once
// Writes to a terminal or a pipe that finish what they start: one that a signal interrupts,
// or that the kernel carries out only in part, goes on from where it stopped. (Data files go
// through common/file_system.h.)
#include <cstddef>
#include <string_view>

#include "common/status.h"

namespace kestrine {

// Writes all of bytes to fd; a failure carries the error number of the write that failed
// (EIO for one that took nothing). A descriptor that would block is waited on for up to
// blockedWaitMs each time; without a wait, or when the wait runs out or fails, it is a
// failure.
Status WriteAll(int fd, std::string_view bytes, int blockedWaitMs = 0);

}  // namespace kestrine
