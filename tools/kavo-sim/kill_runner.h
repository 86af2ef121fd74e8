#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kavo::sim {

// How a child process ended and what it reported.
struct ChildRun {
  bool killed = false;    // ended by SIGKILL
  int status = 0;         // exit status, or the signal's number when it died of one
  bool signaled = false;  // died of a signal (SIGKILL included)
  bool started = true;    // false when the process could not be made
  std::vector<std::string> lines;
};

// Runs `body` in a forked child whose report goes through a pipe (the descriptor it is given),
// one message a line, and waits for it. The child ends with the body's result; whatever it
// wrote before dying counts when it is killed.
ChildRun RunInChild(const std::function<int(int report)>& body);

}  // namespace kavo::sim
