// Output files: a new name or a regular file (also through symbolic links)
// written under a temporary name and renamed when complete; a FIFO or a
// device written in place; a directory refused.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "frame/atomic_output.hpp"
#include "support.hpp"

namespace fs = std::filesystem;
using kest::fio::AtomicOutput;
using kest_test::in_child;
using kest_test::read_file;
using kest_test::ScratchDir;
using kest_test::write_file;

// umask, interposed: atomic_open asks for the umask between creating its
// temporary file and recording it as pending, the moment an interrupt could
// otherwise leave the file behind. When umask_raises is set the first call
// raises that signal there; otherwise it passes straight through.
namespace {
volatile int umask_raises = 0;
}  // namespace

extern "C" mode_t umask(mode_t mask) noexcept {
  using Fn = mode_t (*)(mode_t);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "umask"));
  if (umask_raises != 0) {
    const int sig = umask_raises;
    umask_raises = 0;
    raise(sig);
  }
  return real(mask);
}

namespace {

// Every entry under the folder, in its subfolders too: a temporary file left
// anywhere shows as one more.
int entries(const ScratchDir& d) {
  int n = 0;
  for ([[maybe_unused]] auto& e : fs::recursive_directory_iterator(d.path)) ++n;
  return n;
}

bool is_link_to(const std::string& link, const std::string& target) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(link)) && fs::read_symlink(link, ec).string() == target;
}

// The kinds of name that are replaced whole: the name read back gives the
// new text only after the commit, the links stay links, no temporary file is
// left beside the name or beside the link's target.
TEST(AtomicOutput, NewNamesRegularFilesAndLinksAreReplacedWholeOnCommit) {
  struct Case {
    const char* what;
    const char* name;      // what atomic_open is given, in the folder
    const char* file;      // the regular file that gets the text
    bool file_existed;
  } cases[] = {
      {"a new name", "result.txt", "result.txt", false},
      {"a regular file", "result.txt", "result.txt", true},
      {"a link to a regular file", "link", "result.txt", true},
      {"a chain of two links", "link2", "result.txt", true},
      {"a link into another folder", "up", "data/result.txt", true},
      {"a dangling link", "dangling", "data/new.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir d;
    fs::create_directory(d.file("data"));
    if (c.file_existed) write_file(d.file(c.file), "old\n");
    fs::create_symlink("result.txt", d.file("link"));            // relative target
    fs::create_symlink(d.file("link"), d.file("link2"));         // absolute target
    fs::create_symlink("data/result.txt", d.file("up"));
    fs::create_symlink("data/new.txt", d.file("dangling"));
    const int before = entries(d);

    AtomicOutput o;
    ASSERT_TRUE(kest::fio::atomic_open(o, d.file(c.name).c_str()));
    EXPECT_FALSE(o.in_place);
    std::fputs("new\n", o.file);
    std::fflush(o.file);
    // While writing, the name still gives the old file (or none), and the
    // temporary file lies in the folder of the file it replaces.
    EXPECT_EQ(read_file(d.file(c.name)), c.file_existed ? "old\n" : "");
    EXPECT_EQ(entries(d), before + 1);
    EXPECT_EQ(fs::path(o.temp_name).parent_path(), fs::path(d.file(c.file)).parent_path());
    ASSERT_TRUE(kest::fio::atomic_commit(o));

    EXPECT_EQ(read_file(d.file(c.name)), "new\n");
    EXPECT_EQ(read_file(d.file(c.file)), "new\n");
    EXPECT_EQ(entries(d), before + (c.file_existed ? 0 : 1));
    EXPECT_TRUE(is_link_to(d.file("link"), "result.txt"));
    EXPECT_TRUE(is_link_to(d.file("link2"), d.file("link")));
    EXPECT_TRUE(is_link_to(d.file("up"), "data/result.txt"));
    EXPECT_TRUE(is_link_to(d.file("dangling"), "data/new.txt"));
    // The finished file has the permissions of a plain create.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<unsigned>(fs::status(d.file(c.file)).permissions()), 0666u & ~mask);
  }
}

TEST(AtomicOutput, AbandonLeavesTheOldFileAndNoTemporary) {
  ScratchDir d;
  const std::string out = d.file("result.txt");
  write_file(out, "old\n");
  AtomicOutput o;
  ASSERT_TRUE(kest::fio::atomic_open(o, out.c_str()));
  std::fputs("half", o.file);
  kest::fio::atomic_abandon(o);
  EXPECT_EQ(read_file(out), "old\n");
  EXPECT_EQ(entries(d), 1);
}

// A FIFO read by another process gets every line, written in place: the
// FIFO stays a FIFO and no file appears beside it.
TEST(AtomicOutput, FifoIsWrittenInPlaceForItsReader) {
  ScratchDir d;
  const std::string fifo = d.file("result.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reader starts first; opening the FIFO waits for it.
  std::FILE* reader = popen(("cat '" + fifo + "'").c_str(), "r");
  ASSERT_NE(reader, nullptr);
  AtomicOutput o;
  ASSERT_TRUE(kest::fio::atomic_open(o, fifo.c_str()));
  EXPECT_TRUE(o.in_place);
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
  std::fputs(text.c_str(), o.file);
  ASSERT_TRUE(kest::fio::atomic_commit(o));
  std::string got;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, reader)) > 0;) got.append(buf, n);
  EXPECT_EQ(pclose(reader), 0);
  EXPECT_EQ(got, text);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(entries(d), 1);
}

// Devices and descriptors are written where they stand: a link to
// /dev/null stays a link to /dev/null, and the link a descriptor has in
// /proc (what /dev/stdout names) reaches the pipe behind it. A write that
// fails there (/dev/full: no space) is reported by the commit.
TEST(AtomicOutput, DevicesAndDescriptorsAreWrittenInPlace) {
  ScratchDir d;
  fs::create_symlink("/dev/null", d.file("null"));
  fs::create_symlink("/dev/full", d.file("full"));

  AtomicOutput o;
  ASSERT_TRUE(kest::fio::atomic_open(o, d.file("null").c_str()));
  EXPECT_TRUE(o.in_place);
  std::fputs("discarded\n", o.file);
  EXPECT_TRUE(kest::fio::atomic_commit(o));
  EXPECT_TRUE(is_link_to(d.file("null"), "/dev/null"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(entries(d), 2);

  int fd[2];
  ASSERT_EQ(pipe(fd), 0);
  const std::string through = "/proc/self/fd/" + std::to_string(fd[1]);
  ASSERT_TRUE(kest::fio::atomic_open(o, through.c_str()));
  EXPECT_TRUE(o.in_place);
  std::fputs("through the descriptor\n", o.file);
  EXPECT_TRUE(kest::fio::atomic_commit(o));
  close(fd[1]);
  char buf[64] = {};
  EXPECT_EQ(read(fd[0], buf, sizeof buf - 1), 23);
  close(fd[0]);
  EXPECT_STREQ(buf, "through the descriptor\n");

  ASSERT_TRUE(kest::fio::atomic_open(o, d.file("full").c_str()));
  for (int i = 0; i < 1000; ++i) std::fputs("0123456789\n", o.file);
  EXPECT_FALSE(kest::fio::atomic_commit(o));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(is_link_to(d.file("full"), "/dev/full"));
  EXPECT_EQ(entries(d), 2);

  // Abandoned: the device's link is not removed either.
  ASSERT_TRUE(kest::fio::atomic_open(o, d.file("null").c_str()));
  kest::fio::atomic_abandon(o);
  EXPECT_TRUE(is_link_to(d.file("null"), "/dev/null"));
}

// Names that cannot take the output fail at once with their reason, and
// nothing is created (root writes into read-only folders, so a path through
// a plain file stands for an unwritable folder here).
TEST(AtomicOutput, UnusableNamesFailAtOpen) {
  ScratchDir d;
  write_file(d.file("plain"), "x");
  fs::create_directory(d.file("folder"));
  fs::create_symlink("folder", d.file("to_folder"));
  fs::create_symlink("loop_b", d.file("loop_a"));
  fs::create_symlink("loop_a", d.file("loop_b"));
  const std::string overlong(kest::fio::max_output_path + 1, 'a');
  // A link whose target, read from the link's folder, makes too long a name
  // (408 short folder names, none of which exists).
  std::string deep;
  for (int i = 0; i < 408; ++i) deep += "bbbbbbbbb/";
  fs::create_symlink(deep + "x", d.file("long_target"));
  struct Case {
    std::string name;
    int err;
  } cases[] = {
      {d.file("plain") + "/result.txt", ENOTDIR},
      {"/nonexistent_kest_dir/result.txt", ENOENT},
      {"", ENOENT},
      {overlong, ENAMETOOLONG},
      {d.file("long_target"), ENAMETOOLONG},
      {d.file("folder"), EISDIR},
      {d.file("to_folder"), EISDIR},
      {d.file("loop_a"), ELOOP},
  };
  const int before = entries(d);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 80));
    AtomicOutput o;
    errno = 0;
    EXPECT_FALSE(kest::fio::atomic_open(o, c.name.c_str()));
    EXPECT_EQ(errno, c.err);
    EXPECT_EQ(o.file, nullptr);
    EXPECT_EQ(entries(d), before);
  }
}

// A write that fails part-way (here a file-size limit, as a full disk would)
// fails the commit: the old file stays, no temporary file is left.
TEST(AtomicOutput, FailedWriteKeepsTheOldFile) {
  ScratchDir d;
  const std::string out = d.file("result.txt");
  write_file(out, "old\n");
  const auto r = in_child([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{100, 100};
    setrlimit(RLIMIT_FSIZE, &lim);
    AtomicOutput o;
    if (!kest::fio::atomic_open(o, out.c_str())) _exit(2);
    for (int i = 0; i < 1000; ++i) std::fputs("0123456789\n", o.file);
    _exit(kest::fio::atomic_commit(o) ? 0 : 1);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(out), "old\n");
  EXPECT_EQ(entries(d), 1);
}

// A process started with a standard descriptor closed: the result file must
// not take its place, or whatever the process writes to that stream (the
// library's warnings go to stdout) lands in the file. Here stdout, or all
// three, are closed and more than a buffer's worth of text goes to stdout
// while the file is pending; the same for an output written in place.
TEST(AtomicOutput, ClosedStandardStreamsDoNotReachTheFile) {
  for (bool fifo : {false, true}) {
    for (int last_closed : {STDOUT_FILENO, STDERR_FILENO}) {
      SCOPED_TRACE(std::to_string(fifo) + " " + std::to_string(last_closed));
      ScratchDir d;
      const std::string out = d.file("result");
      std::FILE* reader = nullptr;
      if (fifo) {
        ASSERT_EQ(mkfifo(out.c_str(), 0600), 0);
        reader = popen(("cat '" + out + "'").c_str(), "r");
        ASSERT_NE(reader, nullptr);
      }
      const auto r = in_child([&] {
        close(STDOUT_FILENO);
        if (last_closed == STDERR_FILENO) {
          close(STDIN_FILENO);
          close(STDERR_FILENO);
        }
        static AtomicOutput o;
        if (!kest::fio::atomic_open(o, out.c_str())) _exit(2);
        if (fileno(o.file) <= STDERR_FILENO) _exit(3);
        std::fputs("result\n", o.file);
        for (int i = 0; i < 200; ++i) std::printf(" *** WARNING -- a library message\n");
        std::fflush(stdout);
        std::fprintf(stderr, "an error message\n");
        _exit(kest::fio::atomic_commit(o) ? 0 : 4);
      });
      EXPECT_EQ(r.status, 0);
      if (fifo) {
        std::string got;
        char buf[256];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, reader)) > 0;) got.append(buf, n);
        pclose(reader);
        EXPECT_EQ(got, "result\n");
      } else {
        EXPECT_EQ(read_file(out), "result\n");
      }
      EXPECT_EQ(entries(d), 1);
    }
  }
}

// A process that exits while its output is pending (a library stop) leaves
// no temporary file and the old file as it was.
TEST(AtomicOutput, ExitWhilePendingRemovesTheTemporary) {
  ScratchDir d;
  const std::string out = d.file("result.txt");
  write_file(out, "old\n");
  const auto r = in_child([&] {
    static AtomicOutput o;
    if (!kest::fio::atomic_open(o, out.c_str())) _exit(2);
    std::fputs("half", o.file);
    std::exit(1);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(out), "old\n");
  EXPECT_EQ(entries(d), 1);
}

// An interrupt that arrives just after the temporary file is created, before
// the output is recorded as pending, still ends the process by that signal
// with the temporary file removed and the old file as it was.
TEST(AtomicOutput, InterruptWhileOpeningRemovesTheTemporary) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    ScratchDir d;
    const std::string out = d.file("result.txt");
    write_file(out, "old\n");
    const auto r = in_child([&] {
      kest::fio::remove_pending_on_signals();
      static AtomicOutput o;
      umask_raises = sig;
      kest::fio::atomic_open(o, out.c_str());
      _exit(3);  // not reached: the signal ends the process
    });
    EXPECT_EQ(r.status, 128 + sig);
    EXPECT_EQ(read_file(out), "old\n");
    EXPECT_EQ(entries(d), 1);
  }
}

// Opening a FIFO that nobody reads waits; an interrupt ends that wait and
// the process, and the FIFO stays as it was.
TEST(AtomicOutput, InterruptEndsTheWaitForAFifoReader) {
  ScratchDir d;
  const std::string fifo = d.file("result.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto r = in_child([&] {
    kest::fio::remove_pending_on_signals();
    std::thread([] {
      usleep(200000);
      kill(getpid(), SIGINT);
    }).detach();
    static AtomicOutput o;
    kest::fio::atomic_open(o, fifo.c_str());
    _exit(3);  // not reached
  });
  EXPECT_EQ(r.status, 128 + SIGINT);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(entries(d), 1);
}

}  // namespace
