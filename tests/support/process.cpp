/*
 * Runs test code in a forked child and reports how it ended and what it printed. The child sends
 * its output to two files in a scratch folder, which the parent reads while it runs or after
 * waiting for it. There are also helpers for use inside such a child, for polling, and for
 * capturing output in the test process itself.
 */
#include "support/process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

namespace grainprop {
namespace {

/// After this long a process counts as hanging.
constexpr std::chrono::seconds kPatience(120);

/// An exception must end the child, or it would go on to run the remaining tests.
[[noreturn]] void runAsChild(const std::function<void()>& body,
                             const ScratchFolder& streams) noexcept {
  dup2(creat((streams / "out").c_str(), 0600), STDOUT_FILENO);
  dup2(creat((streams / "err").c_str(), 0600), STDERR_FILENO);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // A child that hangs is ended by SIGALRM, so the parent's wait returns.
  alarm(kPatience.count());
  body();
  // _Exit neither flushes streams nor runs destructors. The text must be flushed by hand, and the
  // child's copy of the scratch folder object does not delete the files that the parent will read.
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}

}  // namespace

Process::Process(const std::function<void()>& body) {
  // Text still in the buffers would be copied by fork and printed by both processes.
  std::fflush(nullptr);
  m_pid = fork();
  if (m_pid < 0) throw std::runtime_error("cannot start a process");
  if (m_pid == 0) runAsChild(body, m_streams);
}

Process::~Process() {
  if (m_pid == 0) return;
  kill(m_pid, SIGTERM);
  // Collects the child before the folder with its output files is removed.
  waitpid(m_pid, nullptr, 0);
}

Outcome Process::wait() {
  int status = 0;
  // Clearing m_pid keeps the destructor from signalling a number that the system may have given to
  // another process.
  waitpid(std::exchange(m_pid, 0), &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), output(),
          readFile(m_streams / "err")};
}

void execute(std::vector<std::string> command) {
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  execvp(command.front().c_str(), argv.data());
  // Reached only if the program could not be started.
  std::perror(command.front().c_str());
  std::_Exit(127);
}

void limitFileSize(int bytes) {
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  setrlimit(RLIMIT_FSIZE, &limit);
}

bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::string printedBy(const std::function<void()>& body) {
  // GoogleTest allows one capture of standard output at a time, so `body` must not call printedBy
  // itself.
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

}  // namespace grainprop
