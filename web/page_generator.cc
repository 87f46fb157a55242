// Writes the page's window from the shared layout table: the template with the caption and
// the controls' markup put in, the style sheet that places every control, and the core's
// constants for the page's script. Run under node at build time:
// page_generator TEMPLATE HTML CSS JS.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/job_groups.h"
#include "numeric/text/format_settings.h"
#include "shell/control_roles.h"
#include "shell/form_groups.h"
#include "shell/form_layout.h"
#include "shell/message_box.h"
#include "shell/tab_order.h"

namespace {
constexpr std::string_view kCaptionMark = "{{Form1.Caption}}";
constexpr std::string_view kControlsMark = "{{Form1.Controls}}";

// The characters that HTML would read as markup, and how they are written as text.
constexpr std::pair<char, std::string_view> kEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&#39;"}};

// Text as HTML text or attribute value: never read as markup.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto* entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                      [c](const auto& e) { return e.first == c; });
    if (entity != std::end(kEntities)) {
      out += entity->second;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Px(int value) {
  return std::to_string(value) + "px";
}

// The controls group by group, each group's in creation order: the document's order, and
// so the order of Tab, which must be the table's tab order.
std::vector<std::vector<const TControlRow*>> Grouped() {
  std::vector<std::vector<const TControlRow*>> groups(kForm1Groups.size());
  int next_stop = 0;
  for (std::size_t g = 0; g < kForm1Groups.size(); ++g) {
    for (const TControlRow& row : kForm1Controls) {
      if (GroupOfControl(row) != &kForm1Groups[g]) continue;
      if (row.TabOrder >= 0 && row.TabOrder != next_stop++) {
        throw std::runtime_error(std::string(row.Name) + " comes out of tab order");
      }
      groups[g].push_back(&row);
    }
  }
  for (const TControlRow& row : kForm1Controls) {
    if (GroupOfControl(row) == nullptr)
      throw std::runtime_error(std::string(row.Name) + " has no group");
  }
  return groups;
}

// A result label is read out when a run changes it; page.js names it after its model's
// heading and its caption.
std::string ResultAttributes(const TControlRow& row, TResultLabel label) {
  return " role=\"status\" aria-live=\"polite\" data-heading=\"" +
         Escaped(GroupOfControl(row)->Heading) + "\" data-caption=\"" +
         Escaped(CaptionOfResultLabel(label)) + "\"";
}

std::string ControlMarkup(const TControlRow& row) {
  const std::string id = "id=\"" + Escaped(row.Name) + "\"";
  const std::string text = Escaped(row.Text);
  switch (row.Kind) {
    case TControlKind::Label:
      if (const auto result = ResultLabelOfControl(row.Name)) {
        return "<span " + id + " class=\"label result\"" + ResultAttributes(row, *result) + ">" +
               text + "</span>";
      }
      return "<span " + id + " class=\"label\">" + text + "</span>";
    case TControlKind::Edit:
      // The full keyboard: a number may hold an exponent, a sign, "$" or "0x".
      return "<input " + id + " type=\"text\" inputmode=\"text\" aria-label=\"" +
             Escaped(row.AccessibleName) + "\"" + (row.TabOrder == 0 ? " autofocus" : "") +
             " autocomplete=\"off\" autocapitalize=\"off\" spellcheck=\"false\">";
    case TControlKind::Button:
      return "<button " + id + " type=\"button\">" + text + "</button>";
    case TControlKind::Image:
      return "<canvas " + id + " role=\"img\" width=\"" + std::to_string(row.Bounds.Width) +
             "\" height=\"" + std::to_string(row.Bounds.Height) + "\"></canvas>";
    case TControlKind::Panel:
      return "<div " + id + " class=\"panel\"><span>" + text + "</span></div>";
  }
  return {};
}

// A control's place, in the window and in its group; a label's size follows its text.
// Later controls are drawn over earlier ones, whatever their group.
std::string ControlRule(const TControlRow& row, int layer) {
  const TControlBounds& b = row.Bounds;
  std::string rule = "#" + std::string(row.Name) + " { left: " + Px(b.Left) +
                     "; top: " + Px(b.Top) + "; z-index: " + std::to_string(layer);
  if (row.Kind != TControlKind::Label) {
    rule += "; width: " + Px(b.Width) + "; height: " + Px(b.Height);
  }
  return rule + "; }\n";
}

std::string GroupedRule(const TControlRow& row) {
  const TControlBounds& g = GroupOfControl(row)->Bounds;
  return "  #" + std::string(row.Name) + " { left: " + Px(row.Bounds.Left - g.Left) +
         "; top: " + Px(row.Bounds.Top - g.Top) + "; }\n";
}

std::string FormMarkup() {
  std::string markup = "<main id=\"Form1\" lang=\"ru\" aria-labelledby=\"Form1Caption\">\n";
  markup +=
      "<h1 id=\"Form1Caption\" class=\"visually-hidden\">" + Escaped(kForm1Caption) + "</h1>\n";
  const auto groups = Grouped();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    markup += "<div id=\"" + Escaped(kForm1Groups[g].Name) + "\" class=\"group\">\n";
    for (const TControlRow* row : groups[g]) markup += "  " + ControlMarkup(*row) + "\n";
    markup += "</div>\n";
  }
  return markup + "</main>";
}

// The window at its own size where the viewport is as wide; narrower, its groups in one
// column, each as wide and high as in the window.
std::string FormStyle() {
  std::string style = "/* Made from the window's layout table: every control at its place. */\n";
  // Each group's width as a custom property (--Plot-width) for page.css, which narrows the
  // plot and the panel to the screen.
  std::string widths;
  for (const TControlGroup& group : kForm1Groups) {
    widths += "; --" + std::string(group.Name) + "-width: " + Px(group.Bounds.Width);
  }
  style += "#Form1 { width: " + Px(kForm1Bounds.Width) + "; height: " + Px(kForm1Bounds.Height) +
           widths + "; }\n";
  int layer = 0;
  for (const TControlRow& row : kForm1Controls) style += ControlRule(row, ++layer);
  style += "\n@media (max-width: " + std::to_string(kForm1Bounds.Width - 1) + ".98px) {\n";
  for (const TControlGroup& group : kForm1Groups) {
    style += "  #" + std::string(group.Name) + " { width: " + Px(group.Bounds.Width) +
             "; height: " + Px(group.Bounds.Height) + "; }\n";
  }
  for (const TControlRow& row : kForm1Controls) style += GroupedRule(row);
  return style + "}\n";
}

// A list of numbers or texts as a JavaScript array.
template <class TItem, std::size_t K, class TWrite>
std::string JsArray(const std::array<TItem, K>& items, TWrite write) {
  std::string array = "[";
  for (std::size_t i = 0; i < K; ++i) array += (i > 0 ? ", " : "") + write(items[i]);
  return array + "]";
}

// The Tab walk of tab_order.h for the page: the tab stops' ids in tab order, and where Tab
// and Shift+Tab go from each, the last entry from no stop.
std::string TabWalk() {
  std::array<std::size_t, kTabStopCount + 1> forward{}, backward{};
  for (std::size_t at = 0; at <= kTabStopCount; ++at) {
    const auto from = at < kTabStopCount ? std::optional<std::size_t>(at) : std::nullopt;
    forward[at] = NextTabStop(from, true);
    backward[at] = NextTabStop(from, false);
  }
  const auto number = [](std::size_t n) { return std::to_string(n); };
  return "export const kTabStopIds = " +
         JsArray(
             kTabStops,
             [](std::size_t row) { return "'" + std::string(kForm1Controls[row].Name) + "'"; }) +
         ";\nexport const kTabForward = " + JsArray(forward, number) +
         ";\nexport const kTabBackward = " + JsArray(backward, number) + ";\n";
}

// The constants of the core that the page's script needs, as an ES module.
std::string Constants() {
  const std::pair<const char*, unsigned long> constants[] = {
      {"kMbOkCancel", kMbOkCancel},
      {"kMbIconError", kMbIconError},
      {"kAnswerOk", static_cast<unsigned long>(kAnswerOk)},
      {"kAnswerCancel", static_cast<unsigned long>(kAnswerCancel)},
      {"kNoSeparator", static_cast<unsigned long>(kNoSeparator)},
      {"kJobGroupCount", static_cast<unsigned long>(kJobGroups.size())},
  };
  std::string module = "// Made from shell/, model/ and numeric/ at build time.\n";
  for (const auto& [name, value] : constants) {
    module += "export const " + std::string(name) + " = " + std::to_string(value) + ";\n";
  }
  return module + TabWalk();
}

void Replace(std::string& text, std::string_view mark, const std::string& by) {
  const std::size_t at = text.find(mark);
  if (at == std::string::npos) throw std::runtime_error("the template lacks " + std::string(mark));
  text.replace(at, mark.size(), by);
}

void Write(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + path);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: page_generator TEMPLATE HTML CSS JS\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream page;
    page << in.rdbuf();
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    std::string html = page.str();
    Replace(html, kCaptionMark, Escaped(kForm1Caption));
    Replace(html, kControlsMark, FormMarkup());
    Write(argv[2], html);
    Write(argv[3], FormStyle());
    Write(argv[4], Constants());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "page_generator: " << e.what() << "\n";
    return 1;
  }
}
