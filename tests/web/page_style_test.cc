// The page's hand-written style sheet against the window's layout table, where CSS cannot
// take the generated values: the width at which the window gives way to one column.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shell/form_layout.h"

namespace {

std::string PageCss() {
  std::ifstream file(TALOVIR_PAGE_CSS);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every width query of page.css is the one the generator writes into form1.css from
// kForm1Bounds, and no rule repeats the window's width in pixels.
TEST(PageStyle, TheNarrowLayoutStartsWhereTheWindowNoLongerFits) {
  const std::string css = PageCss();
  ASSERT_FALSE(css.empty()) << "cannot read " << TALOVIR_PAGE_CSS;
  const std::string generated = std::to_string(kForm1Bounds.Width - 1) + ".98px";
  const std::string query = "@media (max-width: ";
  int queries = 0;
  for (std::size_t at = css.find(query); at != std::string::npos;
       at = css.find(query, at + 1), ++queries) {
    const std::size_t from = at + query.size();
    const std::string width = css.substr(from, css.find(')', from) - from);
    EXPECT_EQ(width, generated) << "page.css narrows the window at " << width << ", form1.css at "
                                << generated << " (kForm1Bounds.Width " << kForm1Bounds.Width
                                << ")";
  }
  EXPECT_GT(queries, 0) << "page.css has no narrow layout";
  const std::string window_width = " " + std::to_string(kForm1Bounds.Width) + "px";
  EXPECT_EQ(css.find(window_width), std::string::npos)
      << "page.css repeats the window's width: use var(--Form1-width) from form1.css";
}

}  // namespace
