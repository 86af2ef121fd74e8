#pragma once

// Runs one of the built tools as a program, with its standard output and error kept for the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/serial/test_support.h"

namespace kavo::testing {

class ToolFixture : public ::testing::Test {
 protected:
  // `name` is the tool's file name in the folder ctest gives as KAVO_TOOLS_DIR.
  explicit ToolFixture(std::string name) : name_(std::move(name)) {}

  void SetUp() override {
    const char* tools = std::getenv("KAVO_TOOLS_DIR");
    if (tools == nullptr)
      GTEST_SKIP() << "KAVO_TOOLS_DIR is not set; run the tests through ctest";
    tool_ = std::string(tools) + "/" + name_;
    if (!std::filesystem::exists(tool_))
      GTEST_SKIP() << tool_ << " is not built";
  }

  // Runs the tool with `args` and standard input from `input`; its output and error land in
  // out_ and err_.
  int Run(const std::string& args, const std::string& input = "/dev/null") {
    using namespace serial::testing;
    const int status = RunCommand(Quote(tool_) + " " + args + " <" + Quote(input) + " >" +
                                  Quote(dir_ / "out") + " 2>" + Quote(dir_ / "err"));
    out_ = ReadText(dir_ / "out");
    err_ = ReadText(dir_ / "err");
    return status;
  }

  std::string tool_;
  serial::testing::TempDir dir_;
  std::string out_, err_;

 private:
  std::string name_;
};

}  // namespace kavo::testing
