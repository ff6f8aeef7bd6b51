// The all-files list as static web pages: an index of the file areas with their counts and
// one page for each area with its files (name, size, upload date, description, the new and
// offline marks). UTF-8 HTML5 with its style inside, readable on a phone's narrow screen;
// it needs no script and no server.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "files/all_files.h"

namespace orv {

struct HtmlPage {
  std::string name;  // the file's name in the pages' directory
  std::string text;  // UTF-8
};

// Text from a listing (code page 437) for HTML: in UTF-8, "&", "<", ">", '"' and "'" as
// character references, control characters dropped.
std::string html_text(std::string_view cp437);

// The index "index.html" first, then each area's page, in the areas' order.
std::vector<HtmlPage> all_files_html(const std::vector<AllFilesArea>& areas,
                                     const AllFilesOptions& opt);

}  // namespace orv
