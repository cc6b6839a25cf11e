#pragma once
// An open file descriptor with one owner, closed when the owner goes, so that no early return
// or exception can leak it.
#include <unistd.h>

#include <utility>

namespace kestrine {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) noexcept : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const noexcept { return fd_; }
  explicit operator bool() const noexcept { return fd_ >= 0; }

  // Gives the descriptor up unclosed; the caller closes it (to see close's error, say).
  [[nodiscard]] int release() noexcept { return std::exchange(fd_, -1); }

  // Closes the descriptor held, if any, and holds fd instead.
  void reset(int fd = -1) noexcept {
    const int old = std::exchange(fd_, fd);
    // Closed once even when interrupted: Linux has freed the number by then, and closing it
    // again could close a descriptor another thread has just been given.
    if (old >= 0 && old != fd) (void)::close(old);
  }

 private:
  int fd_ = -1;
};

}  // namespace kestrine
