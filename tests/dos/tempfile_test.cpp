// Temporary files and directories: TMP, then TEMP, then /tmp; names with the prefix "orv".
#include "dos/tempfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/path.h"
#include "tree.h"

namespace {

using dostest::EnvVar;
using dostest::TempTree;

// Makes temporary files and directories under varying TMP and TEMP settings and checks place,
// name, mode and lifetime. The first test walks the choice of directory and removes by hand what
// the make functions return; the second follows TempFile, which deletes its file on destruction
// unless keep() was called or a move passed the file on.
TEST(TempFile, DirectoryFromTmpThenTemp) {
  TempTree t;
  t.dir("c/Tmp");
  t.dir("temp");
  dos::init_drives("C=" + t.path("c"), t.path("c"));
  struct Case {
    std::optional<std::string> tmp, temp;
    std::string dir;
  };
  const Case cases[] = {
      {t.path("c/Tmp"), t.path("temp"), t.path("c/Tmp")},
      {"C:\\TMP", std::nullopt, t.path("c/Tmp")},  // a DOS path
      {t.path("none"), t.path("temp"), t.path("temp")},
      {"", t.path("temp"), t.path("temp")},
      {t.path("none"), std::nullopt, "/tmp"},
      {std::nullopt, std::nullopt, "/tmp"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.dir);
    EnvVar tmp("TMP", k.tmp), temp("TEMP", k.temp);
    EXPECT_EQ(dos::temp_dir(), k.dir);
    auto a = dos::make_temp_file();
    auto b = dos::make_temp_file();
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    for (const std::string& p : {*a, *b}) {
      // The four extra characters are "/orv".
      EXPECT_EQ(p.substr(0, k.dir.size() + 4), k.dir + "/orv");
      struct stat st {};
      ASSERT_EQ(::stat(p.c_str(), &st), 0);
      EXPECT_EQ(st.st_size, 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);
      ::unlink(p.c_str());
    }
    // A private directory beside them, empty.
    auto d = dos::make_temp_dir();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->substr(0, k.dir.size() + 4), k.dir + "/orv");
    struct stat st {};
    ASSERT_EQ(::stat(d->c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // rmdir succeeds only on an empty directory, so this is both the check and the cleanup, which
    // the /tmp cases need because they lie outside the tree.
    EXPECT_EQ(::rmdir(d->c_str()), 0) << "not empty";
  }
  EXPECT_FALSE(dos::make_temp_file_in(t.path("none")).has_value());
}

TEST(TempFile, GoesWithItsObjectUnlessKept) {
  TempTree t;
  std::string gone, kept, moved;
  {
    auto a = dos::TempFile::create_in(t.root(), ".x.orv");
    auto b = dos::TempFile::create_in(t.root());
    ASSERT_TRUE(a && b);
    gone = a->path();
    kept = b->path();
    EXPECT_EQ(gone.substr(0, t.root().size() + 7), t.root() + "/.x.orv");
    // 13 is the slash, the six characters of ".x.orv" and the six random ones.
    EXPECT_EQ(gone.size(), t.root().size() + 13);  // six characters of mkstemp
    ASSERT_GE(a->fd(), 0);
    ASSERT_EQ(::write(a->fd(), "abc", 3), 3);
    EXPECT_EQ(t.read(gone.substr(t.root().size() + 1)), "abc");
    // keep() gives up the file and clears the path, which is why the name was copied before.
    b->keep();
    EXPECT_TRUE(b->path().empty());
    dos::TempFile c = std::move(*a);  // the moved-to object owns the file now
    moved = c.path();
    // Destroying the moved-from object must leave the file alone; it goes when c leaves the block.
    a.reset();
    EXPECT_EQ(::access(moved.c_str(), F_OK), 0);
  }
  EXPECT_EQ(moved, gone);
  EXPECT_NE(::access(gone.c_str(), F_OK), 0);
  EXPECT_EQ(::access(kept.c_str(), F_OK), 0);
  EXPECT_FALSE(dos::TempFile::create_in(t.path("none")).has_value());
}

}  // namespace
