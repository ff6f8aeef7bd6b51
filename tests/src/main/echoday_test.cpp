// Echo days from 1 January 1987, local time, with the reference moment's daylight-saving
// flag taken from the moment asked about.
#include "main/echoday.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "dos/clock.h"

namespace {

class EchoDayTest : public ::testing::Test {
 protected:
  void use_zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }
};

TEST_F(EchoDayTest, DaysFromTheStartOf1987) {
  struct Case {
    const char* tz;
    int y, mo, d, h, mi;
    int day;
  } cases[] = {
      {"UTC0", 1987, 1, 2, 12, 0, 1},
      {"UTC0", 1987, 1, 1, 23, 59, 0},
      {"UTC0", 1988, 1, 1, 0, 0, 365},
      {"UTC0", 1999, 7, 31, 8, 0, 4594},
      // Summer time: the reference midnight is taken with summer time too, so half an
      // hour after midnight on 1 July is a whole 181 days later.
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1987, 7, 1, 0, 30, 181},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1987, 1, 2, 0, 0, 1},
  };
  for (const Case& c : cases) {
    use_zone(c.tz);
    EXPECT_EQ(orv::echo_day_at(dos::local_time(c.y, c.mo, c.d, c.h, c.mi)), c.day)
        << c.tz << " " << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;
  }
}

}  // namespace
