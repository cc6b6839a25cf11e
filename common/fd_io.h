#pragma once
// Reads and writes that finish what they start: one that a signal interrupts, or that the
// kernel carries out only in part, goes on from where it stopped. Each returns 0 or the
// system's error number.
#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace kestrine {

// Writes all of bytes to fd: 0, or the error number of the write that failed (EIO for one
// that took nothing). A descriptor that would block is waited on for up to blockedWaitMs
// each time; without a wait, or when the wait runs out or fails, it is an error.
int WriteAll(int fd, std::string_view bytes, int blockedWaitMs = 0);

// Writes count bytes at offset without moving fd's file position: 0, or the error number
// (EIO for a write that took nothing).
int WriteAllAt(int fd, const void* bytes, std::size_t count, off_t offset);

// Reads count bytes from offset without moving fd's file position: 0, or the error number;
// EIO when the file ends first.
int ReadAllAt(int fd, void* bytes, std::size_t count, off_t offset);

}  // namespace kestrine
