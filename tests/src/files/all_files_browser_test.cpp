// The file areas' web pages in a real browser: headless Chromium reads the pages from disk
// (no server) and gives back the document it built, in which the areas and a description of
// box drawing and accented letters stand as written, and a screenshot at a phone's size.
// Without Chromium the test is skipped, but under CI (CI set, not 0 or false) it fails.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dos/host_date.h"
#include "files/all_files_html.h"
#include "scratch_dir.h"

extern char** environ;

namespace orv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

bool under_ci() {
  const char* ci = std::getenv("CI");
  const std::string_view v = ci ? ci : "";
  return !v.empty() && v != "0" && v != "false";
}

std::string find_browser() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/bin:/bin";
  for (const char* name : {"chromium", "chromium-browser"}) {
    for (size_t at = 0; at <= dirs.size();) {
      size_t colon = dirs.find(':', at);
      if (colon == std::string_view::npos) colon = dirs.size();
      const fs::path p = fs::path(std::string(dirs.substr(at, colon - at))) / name;
      if (::access(p.c_str(), X_OK) == 0) return p.string();
      at = colon + 1;
    }
  }
  return {};
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser = find_browser();
    if (browser.empty()) {
      if (under_ci()) FAIL() << "chromium is not installed (scripts/setup test installs it)";
      GTEST_SKIP() << "chromium is not installed";
    }
  }
  // Runs the browser on `page` with `args` after its fixed ones (each run with a new, empty
  // profile), its standard output into `out`; at most a minute. Returns its exit status.
  int run(const std::vector<std::string>& args, const fs::path& page, const fs::path& out) {
    const fs::path profile = scratch.path() / ("profile" + std::to_string(++runs));
    fs::create_directories(profile);
    std::vector<std::string> words = {"timeout",
                                      "60",
                                      browser,
                                      "--headless",
                                      "--disable-gpu",
                                      "--disable-quic",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--user-data-dir=" + profile.string()};
    if (::geteuid() == 0) words.push_back("--no-sandbox");  // root cannot have the sandbox
    words.insert(words.end(), args.begin(), args.end());
    words.push_back("file://" + page.string());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string log = (scratch.path() / "browser.log").string();
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, "timeout", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (started != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string browser_log() { return read(scratch.path() / "browser.log"); }

  std::string browser;
  int runs = 0;
  orvtest::ScratchDir scratch;
};

uint32_t be32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
         uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
}

TEST_F(BrowserTest, PagesShowTheAreasAndTheirTextAsWritten) {
  AllFilesOptions opt;
  opt.date = "12-24-26";
  opt.today = *dos::date_days(opt.date);
  const std::string more(23, ' ');
  std::vector<AllFilesArea> areas = {
      {"Utilit\x82s & Tools", "C:\\U",
       "ARCTOOL.ZIP     1,234  12-23-26  03-05-93  \xC9\xCD\xBB Caf\x82 cr\x8Ame \x84rger "
       "\xC8\xCD\xBC\r\n" +
           more + "| <script>alert(1)</script>\r\n",
       true},
      {"Games", "C:\\G", "CHESS.ZIP       5,000  01-16-95  01-15-95  Chess\r\n", true},
  };
  const fs::path www = scratch.path() / "www";
  fs::create_directories(www);
  for (const HtmlPage& p : all_files_html(areas, opt)) std::ofstream(www / p.name) << p.text;

  const fs::path dom = scratch.path() / "dom.html";
  ASSERT_EQ(run({"--dump-dom"}, www / "index.html", dom), 0) << browser_log();
  const std::string index = read(dom);
  EXPECT_THAT(index, HasSubstr(">Utilités &amp; Tools</a>"));
  EXPECT_THAT(index, HasSubstr(">Games</a>"));
  ASSERT_EQ(run({"--dump-dom"}, www / "area001.html", dom), 0) << browser_log();
  const std::string area = read(dom);
  EXPECT_THAT(area, HasSubstr("<h1>Utilités &amp; Tools</h1>"));
  EXPECT_THAT(area, HasSubstr("╔═╗ Café crème ärger ╚═╝ &lt;script&gt;alert(1)&lt;/script&gt;"));
  EXPECT_THAT(area, HasSubstr("<span class=\"new\">new</span>"));
  EXPECT_THAT(area, Not(HasSubstr("<script>")));  // the description's tag stays text

  // A phone's screen: the page drawn at that size, with something on it.
  const fs::path shot = scratch.path() / "shot.png";
  ASSERT_EQ(run({"--window-size=390,844", "--hide-scrollbars", "--screenshot=" + shot.string()},
                www / "area001.html", scratch.path() / "shot.out"),
            0)
      << browser_log();
  const std::string png = read(shot);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(be32(png, 16), 390u);
  EXPECT_EQ(be32(png, 20), 844u);
  // The image data of a page with text in it is far larger than that of a blank page
  // (some 2,700 bytes at this size).
  size_t idat = 0;
  for (size_t at = 8; at + 8 <= png.size();) {
    const uint32_t len = be32(png, at);
    if (png.substr(at + 4, 4) == "IDAT") idat += len;
    at += 12 + len;
  }
  EXPECT_GT(idat, 10000u);
}

}  // namespace
}  // namespace orv
