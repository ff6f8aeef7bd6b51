// The host's date texts: windowed two-digit years and the calendar day they stand for.
#include "dos/host_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Days from 1 January 1970 of a few fixed dates, worked out by hand.
constexpr int64_t kJan1st2000 = 10957;
constexpr int64_t kDec31st1999 = kJan1st2000 - 1;

TEST(HostDate, DaysOfADateTextWithTheYearWindowed) {
  struct Case {
    std::string text;
    std::optional<int64_t> days;
  };
  const Case cases[] = {
      {"01-01-00", kJan1st2000},        // 00 is 2000
      {"12-31-99", kDec31st1999},       // 99 is 1999
      {"01-01-70", 36525},              // 70 is 2070: 100 years and 25 leap days later
      {"01-01-80", 3652},               // 80 is 1980
      {"03-01-00", kJan1st2000 + 60},   // 2000 had a 29 February
      {" 1/ 2/2000", kJan1st2000 + 1},  // blanks and slashes, a four-digit year
      {"02-29-01", std::nullopt},       // no 29 February in 2001
      {"13-01-94", std::nullopt},       // no month 13
      {"04-31-94", std::nullopt},       // April has 30 days
      {"", std::nullopt},               // the host never called
      {"        ", std::nullopt},       // blanks only
      {"Jan 1 94", std::nullopt},       // not three numbers
  };
  for (const Case& c : cases) EXPECT_EQ(dos::date_days(c.text), c.days) << c.text;
}

TEST(HostDate, LocalDayOfAMoment) {
  // 20:00 UTC on 1 January 2000 is still that day in London, the next in Sydney's summer.
  const int64_t evening_2000 = kJan1st2000 * 86400 + 20 * 3600;
  struct Case {
    const char* tz;
    int64_t day;
  };
  const Case cases[] = {{"UTC0", kJan1st2000},
                        {"AEST-10AEDT,M10.1.0,M4.1.0/3", kJan1st2000 + 1},
                        {"EST5", kJan1st2000}};
  for (const Case& c : cases) {
    setenv("TZ", c.tz, 1);
    tzset();
    EXPECT_EQ(dos::local_days(evening_2000), c.day) << c.tz;
  }
  unsetenv("TZ");
  tzset();
}

}  // namespace
