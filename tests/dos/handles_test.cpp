// Handle owners: each closes what it holds exactly once, and a moved or released handle
// is not closed by its old owner.
#include "dos/handles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace {

bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

int open_null() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(UniqueFd, ClosesOnceWhatItHolds) {
  int raw = -1;
  {
    dos::UniqueFd fd(open_null());
    raw = fd.get();
    ASSERT_TRUE(fd);
    EXPECT_TRUE(is_open(raw));
  }
  EXPECT_FALSE(is_open(raw));

  dos::UniqueFd a(open_null());
  const int first = a.get();
  dos::UniqueFd b(std::move(a));
  EXPECT_FALSE(a);
  EXPECT_EQ(b.get(), first);
  EXPECT_TRUE(is_open(first));

  dos::UniqueFd c(open_null());
  const int second = c.get();
  c = std::move(b);  // the descriptor held before is closed, the moved one is kept
  EXPECT_FALSE(is_open(second));
  EXPECT_TRUE(is_open(first));

  EXPECT_TRUE(c.close());
  EXPECT_FALSE(is_open(first));
  EXPECT_FALSE(c);
  EXPECT_TRUE(c.close());  // nothing held: nothing to fail

  dos::UniqueFd d(open_null());
  const int kept = d.release();
  d.reset();
  EXPECT_TRUE(is_open(kept));
  ::close(kept);

  dos::UniqueFd none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.get(), -1);
}

TEST(UniqueFile, ClosesTheStream) {
  int raw = -1;
  {
    dos::UniqueFile f(std::fopen("/dev/null", "rb"));
    ASSERT_TRUE(f);
    raw = fileno(f.get());
    EXPECT_TRUE(is_open(raw));
  }
  EXPECT_FALSE(is_open(raw));
  dos::UniqueFile none(nullptr);  // a failed open is left alone
  EXPECT_FALSE(none);
}

}  // namespace
