// The replaceable clock.
#include "dos/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, TestsReplaceTheTime) {
  const std::time_t fixed = 1'000'000'000;  // 2001-09-09
  dos::set_now([&] { return fixed; });
  EXPECT_EQ(dos::now(), fixed);
  std::tm want{};
  localtime_r(&fixed, &want);
  std::tm got = dos::local_now();
  EXPECT_EQ(got.tm_year, want.tm_year);
  EXPECT_EQ(got.tm_yday, want.tm_yday);
  EXPECT_EQ(got.tm_hour, want.tm_hour);
  EXPECT_EQ(got.tm_min, want.tm_min);
  dos::set_now({});
  EXPECT_GT(dos::now(), fixed);  // the real clock again
}

}  // namespace
