// Record files: reading at an offset, appending, cutting back, creating only new files.
#include "dos/record_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "dos/path.h"
#include "dos/replace.h"
#include "tree.h"

namespace {

using dostest::TempTree;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.file("c/Net/Message.Ctl", "0123456789");
    t.dir("c/Net/Sub");
    dos::init_drives("C=" + t.path("c"), t.path("c"));
  }
  void TearDown() override { dos::inject_write_failure_after(-1); }
  TempTree t;
};

TEST_F(RecordFileTest, OpensOnlyWhatItMay) {
  struct Case {
    const char* path;
    dos::RecordFile::Open how;
    bool opens;
  };
  const Case cases[] = {
      {"C:\\NET\\MESSAGE.CTL", dos::RecordFile::Open::Existing, true},
      {"C:\\NET\\NONE.CTL", dos::RecordFile::Open::Existing, false},
      {"C:\\NET\\SUB", dos::RecordFile::Open::Existing, false},
      {"D:\\NET\\MESSAGE.CTL", dos::RecordFile::Open::Existing, false},
      {"C:\\NET\\MESSAGE.CTL", dos::RecordFile::Open::New, false},  // never overwritten
      {"C:\\NET\\00042.MSG", dos::RecordFile::Open::New, true},
  };
  for (const Case& k : cases) {
    dos::RecordFile f(k.path, k.how);
    EXPECT_EQ(f.is_open(), k.opens) << k.path;
    EXPECT_EQ(f.error_code() == 0, k.opens) << k.path;
  }
  EXPECT_EQ(t.read("c/Net/Message.Ctl"), "0123456789");
  EXPECT_EQ(t.read("c/Net/00042.MSG"), "");

  // A read-only file (the DOS view's attribute) is not opened for writing, also for root.
  std::filesystem::permissions(t.path("c/Net/Message.Ctl"), std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::group_read);
  dos::RecordFile ro("C:\\NET\\MESSAGE.CTL");
  EXPECT_FALSE(ro.is_open());
  EXPECT_EQ(ro.error_code(), EACCES);
}

TEST_F(RecordFileTest, ReadsAppendsAndCutsBack) {
  dos::RecordFile f("c:\\net\\message.ctl");
  ASSERT_TRUE(f.is_open());
  EXPECT_EQ(f.size(), 10u);
  std::string piece = "kept";
  EXPECT_TRUE(f.read_at(6, 4, piece));
  EXPECT_EQ(piece, "6789");
  piece = "kept";
  EXPECT_FALSE(f.read_at(8, 4, piece));  // only two bytes there
  EXPECT_EQ(piece, "kept");

  EXPECT_TRUE(f.append("AB"));
  EXPECT_EQ(t.read("c/Net/Message.Ctl"), "0123456789AB");
  dos::inject_write_failure_after(3);
  EXPECT_FALSE(f.append("CDEFG"));
  EXPECT_NE(f.error_code(), 0);
  EXPECT_EQ(t.read("c/Net/Message.Ctl"), "0123456789ABCDE");  // the part that went out
  dos::inject_write_failure_after(-1);
  EXPECT_TRUE(f.truncate(12));
  EXPECT_EQ(t.read("c/Net/Message.Ctl"), "0123456789AB");
  EXPECT_EQ(f.size(), 12u);

  // Writing over bytes inside the file needs no room, so an injected failure does not stop it.
  dos::inject_write_failure_after(0);
  EXPECT_TRUE(f.overwrite(11, "Z"));
  EXPECT_FALSE(f.overwrite(11, "YZ"));  // would reach past the end
  EXPECT_EQ(t.read("c/Net/Message.Ctl"), "0123456789AZ");
}

}  // namespace
