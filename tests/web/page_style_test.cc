// The page's hand-written style sheet against the window's layout table, where CSS cannot
// take the generated values: the width at which the window gives way to one column.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shell/form_layout.h"

namespace {

std::string ReadCss(const char* path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every width query of page.css is the one the generator writes into form1.css from
// kForm1Bounds.
TEST(PageStyle, TheNarrowLayoutStartsWhereTheWindowNoLongerFits) {
  const std::string css = ReadCss(TALOVIR_PAGE_CSS);
  ASSERT_FALSE(css.empty()) << "cannot read " << TALOVIR_PAGE_CSS;
  const std::string generated = std::to_string(kForm1Bounds.Width - 1) + ".98px";
  // "@media (max-width: W)" or "@media screen and (max-width: W)": the width on the line
  // of each @media rule.
  const std::string query = "(max-width: ";
  int queries = 0;
  for (std::size_t media = css.find("@media"); media != std::string::npos;
       media = css.find("@media", media + 1)) {
    const std::size_t at = css.find(query, media);
    if (at == std::string::npos || at > css.find('{', media)) continue;
    ++queries;
    const std::size_t from = at + query.size();
    const std::string width = css.substr(from, css.find(')', from) - from);
    EXPECT_EQ(width, generated) << "page.css narrows the window at " << width << ", form1.css at "
                                << generated << " (kForm1Bounds.Width " << kForm1Bounds.Width
                                << ")";
  }
  EXPECT_GT(queries, 0) << "page.css has no narrow layout";
}

TEST(PageStyle, NoSheetRepeatsTheWindowsWidth) {
  const std::string window_width = " " + std::to_string(kForm1Bounds.Width) + "px";
  for (const char* path : {TALOVIR_PAGE_CSS, TALOVIR_PRINT_CSS}) {
    const std::string css = ReadCss(path);
    ASSERT_FALSE(css.empty()) << "cannot read " << path;
    EXPECT_EQ(css.find(window_width), std::string::npos)
        << path << " repeats the window's width: use var(--Form1-width) from form1.css";
  }
}

}  // namespace
