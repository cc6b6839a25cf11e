// How much processor time an idle door uses: the real door on a pseudo-terminal line waits
// for the caller's key for a while, and its CPU time is read from the kernel when it ends.
// Usage: idle_cpu [seconds]   (default 10)
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Reads from the line until the text has come or the time is up.
bool ReadUntil(int master, const std::string& text, int timeoutMs) {
  std::string seen;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd pfd{master, POLLIN, 0};
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (poll(&pfd, 1, left > 0 ? left : 0) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  fs::path dir = fs::temp_directory_path() / ("kestrine-idle-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy(fs::path(KESTRINE_SOURCE_DIR) / "sample", dir, fs::copy_options::recursive);

  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
  fs::create_symlink(ptsname(master), dir / "com1");

  pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // -C: nothing here answers the door's question of the terminal's character set.
    execl(KESTRINE_DOOR_BINARY, KESTRINE_DOOR_BINARY, "-C", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (!ReadUntil(master, "Press Any Key To Continue", 10000)) {
    std::fprintf(stderr, "the door did not reach its first key wait\n");
    kill(child, SIGKILL);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  if (write(master, "X", 1) != 1) return 1;
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  double cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  std::printf("idle key wait of %d s: %.1f ms of CPU in all (%.2f ms per idle second), exit %d\n", seconds, cpuMs,
              cpuMs / seconds, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  fs::remove_all(dir);
  return 0;
}
