/*
 * SetUp looks for the program in the folder that KAVO_TOOLS_DIR names and skips the test if either
 * is missing; Sim then runs it and refills out_ and err_ on each call.
 */
#pragma once

// Runs the built kavo-sim as a program, with its standard output and error kept for the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/serial/test_support.h"

namespace kavo::testing {

class KavoSimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tools = std::getenv("KAVO_TOOLS_DIR");
    if (tools == nullptr)
      GTEST_SKIP() << "KAVO_TOOLS_DIR is not set; run the tests through ctest";
    tool_ = std::string(tools) + "/kavo-sim";
    if (!std::filesystem::exists(tool_))
      GTEST_SKIP() << tool_ << " is not built";
  }
  int Sim(const std::string& args) {
    using namespace serial::testing;
    // The arguments go into the command line as they are, so a caller must quote its own paths.
    // Each run overwrites both output files.
    const int status = RunCommand(Quote(tool_) + " " + args + " >" + Quote(dir_ / "out") + " 2>" +
                                  Quote(dir_ / "err"));
    out_ = ReadText(dir_ / "out");
    err_ = ReadText(dir_ / "err");
    return status;
  }

  std::string tool_;
  serial::testing::TempDir dir_;
  std::string out_, err_;
};

}  // namespace kavo::testing
