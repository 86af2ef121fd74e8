#include "kill_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace kavo::sim {

ChildRun RunInChild(const std::function<int(int report)>& body) {
  ChildRun run;
  int fds[2];
  if (::pipe(fds) != 0) {
    run.started = false;
    return run;
  }
  // Nothing buffered may be printed twice.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    run.started = false;
    return run;
  }
  if (pid == 0) {
    ::close(fds[0]);
    const int status = body(fds[1]);
    ::close(fds[1]);
    // The normal end of a process: leak checks and flushes run as they do for the game.
    std::exit(status);
  }
  ::close(fds[1]);
  std::string pending;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t start = 0;
    for (std::size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1)
      run.lines.push_back(pending.substr(start, nl - start));
    pending.erase(0, start);
  }
  ::close(fds[0]);
  // A line cut short by the kill is the action in flight: it does not count.
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(wstatus)) {
    run.signaled = true;
    run.status = WTERMSIG(wstatus);
    run.killed = run.status == SIGKILL;
  } else if (WIFEXITED(wstatus)) {
    run.status = WEXITSTATUS(wstatus);
  }
  return run;
}

}  // namespace kavo::sim
