#pragma once

namespace kavo::sim {

// kavo-sim --data-dir DIR --set ID [--seed N] [--max-seconds S]: builds one set headless.
int RunOneSet(int argc, char** argv);

}  // namespace kavo::sim
