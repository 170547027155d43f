#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/files.h"

namespace grainprop {

/// How a process ended and what it printed.
struct Outcome {
  int status;  ///< The exit status, or minus the number of the signal that ended it.
  std::string out;
  std::string err;
};

/// Runs `body` in a child process that has no display, and ends that process if it is dropped.
class Process {
 public:
  explicit Process(const std::function<void()>& body);
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  /// What it has written to standard output so far.
  std::string output() const { return readFile(m_streams / "out"); }

  Outcome wait();

 private:
  ScratchFolder m_streams;
  pid_t m_pid = 0;  ///< 0 once the process has been waited for.
};

inline Outcome outcomeOf(const std::function<void()>& body) { return Process(body).wait(); }

/// Replaces the calling process, which should be the child of a `Process`, by a program.
[[noreturn]] void execute(std::vector<std::string> command);

/// Limits the calling process's files to `bytes`. With SIGXFSZ ignored, that acts as a full disk.
void limitFileSize(int bytes);

/// Polls `condition` until it holds; false if that takes unreasonably long.
bool eventually(const std::function<bool()>& condition);

/// What `body` writes to standard output in this process.
std::string printedBy(const std::function<void()>& body);

}  // namespace grainprop
