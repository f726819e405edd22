// Output files that are never seen half-written.
//
// A result file is written under a temporary name in the directory of its
// final name and renamed onto the final name only when every byte has been
// written and the file closed without error. A run that fails part-way (disk
// full, a file-size limit, a stop of the process) leaves whatever file had the
// final name before it untouched. The temporary file is created at once, so an
// unwritable directory is found before any computing is done.
//
// What the final name is decides how it is written:
//   - a new name, or a regular file: written under a temporary name and
//     renamed, as above;
//   - a symbolic link (or a chain of them) to a regular file or to a name not
//     taken yet: the same, beside the link's target and renamed onto the
//     target, so that the link stays and points to the new file;
//   - a FIFO, a character device (a terminal, /dev/null, /dev/stdout on a
//     terminal or a pipe) or any other file that is not regular, directly or
//     through links: opened and written in place from its start, since a
//     rename would put a plain file where it stood and its reader or device
//     would get nothing. Opening a FIFO waits for its reader;
//   - a directory: refused at once.
//
// State: one process-wide record, pending_output, holds the temporary file of
//        the output being written (at most one at a time: the batch program's
//        and the element-file driver's). An exit of the process while it is
//        pending (a library stop, for instance) removes the temporary file.
//        An output written in place has no temporary file and is not held
//        there.
#ifndef KEST_FRAME_ATOMIC_OUTPUT_HPP
#define KEST_FRAME_ATOMIC_OUTPUT_HPP

#include <cstdio>

namespace kest::fio {

// Longest output path taken, in bytes: the caller's name, and the name of the
// file a chain of symbolic links leads to.
inline constexpr int max_output_path = 4096;

struct AtomicOutput {
  std::FILE* file = nullptr;                     // open while pending
  bool in_place = false;                         // written where it stands
  char final_name[max_output_path + 1] = {};     // the file renamed onto: the
                                                 // caller's name, or the end
                                                 // of its chain of links
  char temp_name[max_output_path + 16] = {};     // final_name + ".tmpXXXXXX"
};

// Opens the output named final_name for writing: a temporary file beside the
// file the name leads to, or the file itself when it is not a regular file
// (see above).
// Given:    final_name  the path the finished output is to have
// Returned: out  (file open, names set) on success
// Failure:  false with errno set, nothing created: the directory is not
//           writable, the name is a directory (EISDIR), the name or the end of
//           its links is too long (ENAMETOOLONG), it is empty (ENOENT), its
//           links form a loop (ELOOP), a file that is not regular cannot be
//           opened (a socket: ENXIO).
// Notes:    1. SIGINT, SIGTERM and SIGHUP are held back while the temporary
//              file is created and recorded, so that an interrupt at that
//              moment still finds it to remove. They are not held while a
//              FIFO waits for its reader, so that the wait can be ended.
//           2. The file's descriptor lies above 0, 1 and 2 even when the
//              process was started with one of them closed, so that nothing
//              written to stdout or stderr reaches the file.
//           3. A regular file that no path leads to (a descriptor's link in
//              /proc to a file since removed) cannot be replaced by a rename:
//              it is written in place, emptied first.
bool atomic_open(AtomicOutput& out, const char* final_name);

// Flushes and closes the output and, for a temporary file, renames it onto
// the final name.
// Failure:  false with errno set when a write, the close or the rename
//           failed; a temporary file is removed and the final name keeps what
//           it held before (an output written in place holds what reached it).
bool atomic_commit(AtomicOutput& out);

// Closes the output and removes a temporary file; the final name is not
// touched.
void atomic_abandon(AtomicOutput& out);

// For a program (the library installs no handler of its own): an end of the
// process by SIGINT, SIGTERM or SIGHUP (a Ctrl-C during a long run) first
// removes the pending temporary file, then ends the process by the same
// signal. A signal the process ignores (SIGHUP under nohup) stays ignored.
void remove_pending_on_signals();

}  // namespace kest::fio

#endif
