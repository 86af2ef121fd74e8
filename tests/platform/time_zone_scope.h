#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace kavo::testing {

// The clock's zone rules from the system's time zone data under a name ("Europe/Berlin") for
// the life of the scope, then the process's own zone again. The data comes with the system's
// tzdata package (scripts/install-deps.sh installs it for the tests).
class TimeZoneScope {
 public:
  explicit TimeZoneScope(const std::string& name) {
    ok_ = Clock::UseTimeZoneForTests(name);
    EXPECT_TRUE(ok_) << "the system has no time zone data for " << name << " (the tzdata package)";
  }
  ~TimeZoneScope() { Clock::UseTimeZoneForTests(""); }
  TimeZoneScope(const TimeZoneScope&) = delete;
  TimeZoneScope& operator=(const TimeZoneScope&) = delete;

  bool Ok() const { return ok_; }

 private:
  bool ok_ = false;
};

}  // namespace kavo::testing
