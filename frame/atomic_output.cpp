// Output files written under a temporary name and renamed when complete, or
// in place when they are not regular files (see atomic_output.hpp).
#include "frame/atomic_output.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace kest::fio {
namespace {

// pending_output: the output being written under a temporary name, if any.
// Written by atomic_open, cleared by atomic_commit and atomic_abandon; read by
// the exit handler and the signal handler.
struct PendingOutput {
  AtomicOutput* volatile out = nullptr;  // also read by the signal handler
  bool handler_registered = false;
};
PendingOutput pending_output;

void remove_pending_at_exit() {
  if (pending_output.out != nullptr) atomic_abandon(*pending_output.out);
}

// Only async-signal-safe calls: unlink the temporary name, restore the
// default action and raise the signal again. C++ linkage, so that it stays
// internal: a C-linkage name would be exported from the shared library, and
// a caller's own function of that name would then become the handler.
void remove_pending_and_reraise(int sig) {
  AtomicOutput* out = pending_output.out;
  if (out != nullptr) unlink(out->temp_name);
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}

// SignalHold: blocks the interrupts that remove_pending_on_signals handles
// for its lifetime and restores the caller's mask (errno kept, since callers
// report it).
class SignalHold {
 public:
  SignalHold() {
    sigset_t block;
    sigemptyset(&block);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &saved_);
  }
  ~SignalHold() {
    const int e = errno;
    sigprocmask(SIG_SETMASK, &saved_, nullptr);
    errno = e;
  }
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t saved_;
};

// Moves a descriptor above 0, 1 and 2. A process started with standard
// output (or input, or error) closed gets the lowest free descriptor for its
// file: the library's messages to stdout would then land in the result file.
// Returns the descriptor to use, or -1 with errno set (fd is then closed).
int above_standard_streams(int fd) {
  if (fd > STDERR_FILENO) return fd;
  const int high = fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
  const int e = errno;
  close(fd);
  errno = e;
  return high;
}

// Follows the symbolic links of the last component of name, each relative
// target read from the folder of its link, and writes the name the chain
// ends at into res (max_output_path + 1 bytes). A chain that ends at a name
// not taken yet (a dangling link, a new name) ends there. name holds at most
// max_output_path bytes.
// Failure: false with errno set: ELOOP after 40 links, ENAMETOOLONG for a
//          name the chain makes too long, or what lstat and readlink give.
bool follow_links(const char* name, char* res) {
  std::strcpy(res, name);
  constexpr int max_links = 40;  // as many as the kernel follows in a path
  for (int links = 0;; ++links) {
    struct stat st;
    if (lstat(res, &st) != 0) return errno == ENOENT;
    if (!S_ISLNK(st.st_mode)) return true;
    if (links == max_links) {
      errno = ELOOP;
      return false;
    }
    char target[max_output_path + 1];
    const ssize_t n = readlink(res, target, sizeof target);
    if (n < 0) return false;
    if (n >= static_cast<ssize_t>(sizeof target)) {
      errno = ENAMETOOLONG;
      return false;
    }
    target[n] = '\0';
    std::size_t dir_len = 0;
    if (target[0] != '/') {
      const char* slash = std::strrchr(res, '/');
      dir_len = slash != nullptr ? static_cast<std::size_t>(slash - res) + 1 : 0;
    }
    if (dir_len + static_cast<std::size_t>(n) > static_cast<std::size_t>(max_output_path)) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::memcpy(res + dir_len, target, static_cast<std::size_t>(n) + 1);
  }
}

// How an output name is written.
enum class Kind {
  replace,           // temporary file beside target, renamed onto it
  in_place,          // not a regular file: opened where it stands
  in_place_emptied,  // a regular file no path leads to: emptied, written
  refused            // errno says why
};

// Looks at what final_name leads to. For Kind::replace, target receives the
// name to rename onto (the end of the name's chain of links).
Kind classify(const char* final_name, char* target) {
  struct stat st;
  const bool exists = stat(final_name, &st) == 0;
  if (!exists && errno != ENOENT) return Kind::refused;
  if (exists && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return Kind::refused;
  }
  // A FIFO, a device, a socket: a rename would put a plain file where it
  // stood, and its reader would get nothing. Opened through the name itself,
  // so that a descriptor's link (/dev/stdout on a pipe) reaches the pipe.
  if (exists && !S_ISREG(st.st_mode)) return Kind::in_place;
  if (!follow_links(final_name, target)) return Kind::refused;
  if (exists) {
    struct stat lt;
    if (lstat(target, &lt) != 0 || !S_ISREG(lt.st_mode) || lt.st_dev != st.st_dev ||
        lt.st_ino != st.st_ino)
      return Kind::in_place_emptied;
  }
  return Kind::replace;
}

// Opens the output where it stands (a FIFO waits here for its reader).
// Failure: false with errno set; EAGAIN when the name has turned into a
//          regular file since it was looked at (look again).
bool open_in_place(AtomicOutput& out, const char* final_name, bool empty_regular) {
  int fd = open(final_name, O_WRONLY | O_NOCTTY);
  if (fd < 0) return false;
  fd = above_standard_streams(fd);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int e = errno;
    close(fd);
    errno = e;
    return false;
  }
  if (S_ISREG(st.st_mode) && (!empty_regular || ftruncate(fd, 0) != 0)) {
    const int e = empty_regular ? errno : EAGAIN;
    close(fd);
    errno = e;
    return false;
  }
  out.file = fdopen(fd, "w");
  if (out.file == nullptr) {
    const int e = errno;
    close(fd);
    errno = e;
    return false;
  }
  out.in_place = true;
  std::strcpy(out.final_name, final_name);
  return true;
}

// Creates the temporary file beside target and records it as pending.
bool open_replacement(AtomicOutput& out, const char* target) {
  const std::size_t len = std::strlen(target);
  std::memcpy(out.final_name, target, len + 1);
  std::memcpy(out.temp_name, target, len);
  std::memcpy(out.temp_name + len, ".tmpXXXXXX", 11);
  // From the creation of the temporary file until it is recorded as pending,
  // an interrupt would find nothing to remove and leave the file behind: the
  // interrupts are held back over that stretch and arrive once it is known.
  const SignalHold hold;
  int fd = mkstemp(out.temp_name);
  if (fd < 0) return false;
  fd = above_standard_streams(fd);
  if (fd < 0) {
    const int e = errno;
    std::remove(out.temp_name);
    errno = e;
    return false;
  }
  // mkstemp creates the file readable by its owner only; give the finished
  // file the permissions a plain create would have (0666 less the umask).
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  out.file = fdopen(fd, "w");
  if (out.file == nullptr) {
    const int e = errno;
    close(fd);
    std::remove(out.temp_name);
    errno = e;
    return false;
  }
  if (!pending_output.handler_registered) {
    std::atexit(remove_pending_at_exit);
    pending_output.handler_registered = true;
  }
  pending_output.out = &out;
  return true;
}

}  // namespace

bool atomic_open(AtomicOutput& out, const char* final_name) {
  out = AtomicOutput{};
  const std::size_t len = std::strlen(final_name);
  if (len == 0) {
    errno = ENOENT;
    return false;
  }
  if (len > static_cast<std::size_t>(max_output_path)) {
    errno = ENAMETOOLONG;
    return false;
  }
  // A name that turns from a FIFO or a device into a regular file between
  // the look and the open is looked at again; a name that keeps changing
  // under the call is refused (EAGAIN).
  constexpr int max_looks = 3;
  for (int look = 0; look < max_looks; ++look) {
    char target[max_output_path + 1];
    const Kind kind = classify(final_name, target);
    if (kind == Kind::refused) return false;
    if (kind == Kind::replace) return open_replacement(out, target);
    if (open_in_place(out, final_name, kind == Kind::in_place_emptied)) return true;
    if (errno != EAGAIN) return false;
  }
  return false;
}

bool atomic_commit(AtomicOutput& out) {
  if (out.file == nullptr) {
    errno = EBADF;
    return false;
  }
  std::FILE* f = out.file;
  out.file = nullptr;
  errno = 0;
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  int e = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (!out.in_place) {
    if (ok && std::rename(out.temp_name, out.final_name) != 0) {
      ok = false;
      e = errno;
    }
    if (!ok) std::remove(out.temp_name);
    if (pending_output.out == &out) pending_output.out = nullptr;
  }
  errno = ok ? 0 : (e != 0 ? e : EIO);
  return ok;
}

void remove_pending_on_signals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old = {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction act = {};
    act.sa_handler = remove_pending_and_reraise;
    sigemptyset(&act.sa_mask);
    sigaction(sig, &act, nullptr);
  }
}

void atomic_abandon(AtomicOutput& out) {
  if (out.file != nullptr) {
    std::fclose(out.file);
    out.file = nullptr;
    if (!out.in_place) std::remove(out.temp_name);
  }
  if (pending_output.out == &out) pending_output.out = nullptr;
}

}  // namespace kest::fio
