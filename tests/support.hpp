// What the tests of every subsystem share: a scratch folder, small files
// written and read back, a command or a function run in a child process with
// its standard output, standard error and exit status captured.
//
// The library keeps process-wide model state and some of its entries stop the
// whole process (exit) or print; a test that must see a stop, a message or a
// refusal runs the call in a child (in_child), so the test program goes on
// and the parent reads what the child printed and how it ended.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kest_test {

// A fresh folder under the system's temporary directory, removed with all it
// holds when the object ends, also when a test stops half-way, and at exit
// when the process that made it ends inside the test (a child that the
// library stops with exit). Should no folder be made, ok() is false and path
// names a folder that does not exist, so a file written there fails visibly.
class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/kest_test_XXXXXX";
    owned_ = mkdtemp(tmpl) != nullptr;
    path = owned_ ? std::string(tmpl) : std::string("/nonexistent/kest_test");
    if (owned_) live().push_back({getpid(), path});
  }
  ~ScratchDir() {
    if (!owned_) return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    auto& l = live();
    l.erase(std::remove_if(l.begin(), l.end(), [&](const Live& d) { return d.path == path; }),
            l.end());
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  bool ok() const { return owned_; }
  // The path of a file in the folder.
  std::string file(const std::string& name) const { return path + "/" + name; }

  std::string path;

 private:
  struct Live {
    pid_t maker;
    std::string path;
  };
  // The folders not removed yet. A forked child inherits the list but ends
  // without touching its parent's folders. The exit handler is registered
  // after the list is made, so it runs while the list exists.
  static std::vector<Live>& live() {
    static std::vector<Live> dirs;
    static const bool at_exit = std::atexit([] {
      std::error_code ec;
      for (const Live& d : live())
        if (d.maker == getpid()) std::filesystem::remove_all(d.path, ec);
    }) == 0;
    (void)at_exit;
    return dirs;
  }

  bool owned_ = false;
};

// Writes text to a file byte for byte (no newline added or translated).
inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The whole content of a file; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

inline std::vector<std::string> read_lines(const std::string& path) {
  return split_lines(read_file(path));
}

inline bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// How a child ended and what it printed. status is the exit status, or 128 +
// the signal that ended it.
struct Outcome {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
  bool exited() const { return status >= 0 && status < 128; }
};

// Limits that keep a child of a test from hanging the run or filling the
// disk: an alarm after `seconds` and files of at most 64 MiB.
struct ChildLimits {
  unsigned seconds = 60;
  rlim_t max_file_bytes = 64u << 20;
};

// Runs f in a forked child with standard output and standard error sent to
// files of a scratch folder, and returns how it ended and what it printed. f
// returning ends the child with status 0 (after flushing its streams); an
// exit or a signal inside f ends it as they do. The child inherits the
// caller's model state; for a process in which nothing has run yet see
// fresh_process.hpp.
inline Outcome in_child(const std::function<void()>& f, ChildLimits lim = {}) {
  ScratchDir dir;
  const std::string so = dir.file("stdout"), se = dir.file("stderr");
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(so.c_str(), "w", stdout) || !std::freopen(se.c_str(), "w", stderr)) _exit(99);
    const rlimit fsize{lim.max_file_bytes, lim.max_file_bytes};
    setrlimit(RLIMIT_FSIZE, &fsize);
    alarm(lim.seconds);
    f();
    std::exit(0);
  }
  Outcome r;
  if (pid < 0) return r;
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = read_file(so);
  r.err = read_file(se);
  return r;
}

// Starts f in a forked child that runs beside the caller (a reader or
// writer of a FIFO, a program to be signalled while it works) and returns
// its process id, or -1 when none could be made. f returning ends the child
// with status 0; it has `seconds` of time. finish() waits for it.
inline pid_t start_in_background(const std::function<void()>& f, unsigned seconds = 60) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(seconds);
    f();
    std::fflush(nullptr);
    _exit(0);
  }
  return pid;
}

// Waits for a child started by start_in_background and returns its exit
// status, or 128 + the signal that ended it (-1 for no such child).
inline int finish(pid_t pid) {
  int st = 0;
  if (pid < 0 || waitpid(pid, &st, 0) != pid) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// Runs a shell command (sh -c) with standard output and standard error
// captured, in the folder cwd when it is not empty.
inline Outcome run_command(const std::string& command, const std::string& cwd = "",
                           ChildLimits lim = {}) {
  return in_child(
      [&] {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(98);
        std::fflush(nullptr);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      },
      lim);
}

}  // namespace kest_test
