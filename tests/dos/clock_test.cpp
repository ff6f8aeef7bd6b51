// The replaceable clock.
#include "dos/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

// The moment of a local date and time reads back as that date and time, in summer and in
// winter of a zone with daylight saving and in one without.
TEST(Clock, LocalTimeOfADateAndTime) {
  struct Case {
    const char* tz;
    int y, mo, d, h, mi, s;
  } cases[] = {
      {"UTC0", 1987, 1, 1, 0, 0, 0},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 2026, 7, 14, 13, 45, 30},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 2026, 12, 24, 2, 15, 0},
      {"EST5EDT,M3.2.0,M11.1.0", 1999, 2, 28, 23, 59, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    setenv("TZ", c.tz, 1);
    tzset();
    const std::time_t at = dos::local_time(c.y, c.mo, c.d, c.h, c.mi, c.s);
    std::tm back{};
    localtime_r(&at, &back);
    EXPECT_EQ(back.tm_year + 1900, c.y);
    EXPECT_EQ(back.tm_mon + 1, c.mo);
    EXPECT_EQ(back.tm_mday, c.d);
    EXPECT_EQ(back.tm_hour, c.h);
    EXPECT_EQ(back.tm_min, c.mi);
    EXPECT_EQ(back.tm_sec, c.s);
  }
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(dos::local_time(1970, 1, 2), 86400);  // the hour, minute and second default to 0
  unsetenv("TZ");
  tzset();
}

}  // namespace
