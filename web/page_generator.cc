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

#include "model/curve_table.h"
#include "model/curve_trace.h"
#include "model/job_groups.h"
#include "model/plot_geometry.h"
#include "numeric/text/format_settings.h"
#include "shell/control_roles.h"
#include "shell/form_groups.h"
#include "shell/form_layout.h"
#include "shell/message_box.h"
#include "shell/tab_order.h"

namespace {
constexpr std::string_view kCaptionMark = "{{Form1.Caption}}";
constexpr std::string_view kControlsMark = "{{Form1.Controls}}";
constexpr std::string_view kValuesMark = "{{Values.Section}}";
constexpr std::string_view kLegendMark = "{{Plot.Legend}}";

// How the table of values names a curve beside its model's heading: its colour in words, so
// that the swatch is not the only sign of it, and its update as the curve table writes it.
constexpr std::pair<TColor, std::string_view> kColorWords[] = {
    {clGray, "серая линия"},    {clRed, "красная линия"},   {clBlue, "синяя линия"},
    {clGreen, "зелёная линия"}, {clYellow, "жёлтая линия"},
};
// Each update in the window's letters, its products read from left to right as the run
// evaluates them; the predators' update takes the prey's new value.
struct TUpdateText {
  TRecurrence Recurrence;
  TPlotted Plotted;
  std::string_view Text;
};
constexpr TUpdateText kUpdateTexts[] = {
    {TRecurrence::UnboundedGrowth, TPlotted::X, "X ← a·X"},
    {TRecurrence::LimitedGrowth, TPlotted::X, "X ← (a − b·X)·X"},
    {TRecurrence::LimitedGrowthWithHarvest, TPlotted::X, "X ← (a − b·X)·X − c"},
    {TRecurrence::PreyPredator, TPlotted::X, "X ← (a − b·X)·X − c − f·X·Y"},
    {TRecurrence::PreyPredator, TPlotted::Y, "Y ← g·(новый X)·Y + d·Y"},
};
// What each field holds, for its accessible name after its own ("a, коэффициент роста").
constexpr std::pair<TField, std::string_view> kFieldWords[] = {
    {TField::EditA, "коэффициент роста"},
    {TField::EditB, "коэффициент скученности"},
    {TField::EditC, "отлов за шаг"},
    {TField::EditD, "выживаемость хищников"},
    {TField::EditF, "поедание жертв одним хищником"},
    {TField::EditG, "прирост хищников на одну жертву"},
    {TField::EditX, "начальная численность популяции (в последней модели — жертв)"},
    {TField::EditY, "начальная численность хищников"},
    {TField::EditN, "число шагов, целое"},
};
// The steps whose points lie on the plot, from x = 0 to its right edge: the table's rows.
constexpr int kShownSteps = kPlotWidth / kPixelsPerStep + 1;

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

template <class TKey, std::size_t Size>
std::string_view Lookup(const std::pair<TKey, std::string_view> (&table)[Size], TKey key) {
  for (const auto& [k, text] : table) {
    if (k == key) return text;
  }
  throw std::logic_error("a control or curve has no words of its own");
}

// A field's accessible name: its own name, then what it holds.
std::string FieldName(const TControlRow& row) {
  const auto field = FieldOfControl(row.Name);
  if (!field) throw std::logic_error(std::string(row.Name) + " is no field of the run");
  return std::string(row.AccessibleName) + ", " + std::string(Lookup(kFieldWords, *field));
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
             Escaped(FieldName(row)) + "\"" + (row.TabOrder == 0 ? " autofocus" : "") +
             " autocomplete=\"off\" autocapitalize=\"off\" spellcheck=\"false\">";
    case TControlKind::Button:
      return "<button " + id + " type=\"button\">" + text + "</button>";
    case TControlKind::Image:
      // Its long description: the table of the plotted values below the window.
      return "<canvas " + id + " role=\"img\" aria-details=\"Values\" width=\"" +
             std::to_string(row.Bounds.Width) + "\" height=\"" + std::to_string(row.Bounds.Height) +
             "\"></canvas>";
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

// Narrower than the window, a group of more than one control is laid out in rows
// (page.css): its heading across, then each field and each result on a row of its own after
// its caption (fields in tab order, results in the run's order), then the rest (the start
// button) across. So fields can be wide and a long result takes its own line.
bool InRows(const std::vector<const TControlRow*>& members) {
  return members.size() > 1;
}

std::string Placed(std::string_view name, int row, std::string_view column) {
  return "  #" + std::string(name) + " { grid-row: " + std::to_string(row) +
         "; grid-column: " + std::string(column) + "; }\n";
}

std::string RowsRules(const TControlGroup& group, const std::vector<const TControlRow*>& members) {
  std::vector<const TControlRow*> left = members;
  const auto take = [&](std::string_view name) {
    const auto at = std::find_if(left.begin(), left.end(),
                                 [name](const TControlRow* row) { return row->Name == name; });
    if (at == left.end()) {
      throw std::runtime_error(std::string(name) + " is not in " + group.Name + " twice or at all");
    }
    left.erase(at);
  };
  std::string rules;
  int row = 1;
  if (*group.Heading != '\0') {
    take(group.Heading);
    rules += Placed(group.Heading, row++, "1 / -1");
  }
  const auto pair = [&](std::string_view caption, std::string_view control) {
    take(caption);
    take(control);
    rules += Placed(caption, row, "1") + Placed(control, row, "2");
    ++row;
  };
  for (const TControlRow* member : members) {
    if (const auto field = FieldOfControl(member->Name)) pair(CaptionOfField(*field), member->Name);
  }
  std::vector<std::pair<TResultLabel, const TControlRow*>> results;
  for (const TControlRow* member : members) {
    if (const auto result = ResultLabelOfControl(member->Name))
      results.emplace_back(*result, member);
  }
  std::sort(results.begin(), results.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [result, member] : results) pair(CaptionOfResultLabel(result), member->Name);
  for (const TControlRow* rest : std::vector<const TControlRow*>(left)) {
    take(rest->Name);
    rules += Placed(rest->Name, row++, "1 / -1");
  }
  return rules;
}

std::string FormMarkup() {
  std::string markup = "<main id=\"Form1\" lang=\"ru\" aria-labelledby=\"Form1Caption\">\n";
  markup +=
      "<h1 id=\"Form1Caption\" class=\"visually-hidden\">" + Escaped(kForm1Caption) + "</h1>\n";
  const auto groups = Grouped();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    markup += "<div id=\"" + Escaped(kForm1Groups[g].Name) + "\" class=\"group" +
              (InRows(groups[g]) ? " rows" : "") + "\">\n";
    for (const TControlRow* row : groups[g]) markup += "  " + ControlMarkup(*row) + "\n";
    markup += "</div>\n";
  }
  return markup + "</main>";
}

// The window at its own size where the viewport is as wide; narrower, its groups in one
// column: a group in rows as above, a group of one control as wide and high as in the
// window.
std::string FormStyle() {
  std::string style = "/* Made from the window's layout table: every control at its place. */\n";
  // Each group's width as a custom property (--Plot-width) for page.css, which narrows the
  // plot and the panel to the screen.
  std::string widths;
  for (const TControlGroup& group : kForm1Groups) {
    widths += "; --" + std::string(group.Name) + "-width: " + Px(group.Bounds.Width);
  }
  // The window's width for page.css's rules outside the window (the share bar below it).
  style += ":root { --Form1-width: " + Px(kForm1Bounds.Width) + "; }\n";
  style += "#Form1 { width: " + Px(kForm1Bounds.Width) + "; height: " + Px(kForm1Bounds.Height) +
           widths + "; }\n";
  int layer = 0;
  for (const TControlRow& row : kForm1Controls) style += ControlRule(row, ++layer);
  style +=
      "\n@media screen and (max-width: " + std::to_string(kForm1Bounds.Width - 1) + ".98px) {\n";
  const auto groups = Grouped();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const TControlGroup& group = kForm1Groups[g];
    if (InRows(groups[g])) {
      style += RowsRules(group, groups[g]);
      continue;
    }
    style += "  #" + std::string(group.Name) + " { width: " + Px(group.Bounds.Width) +
             "; height: " + Px(group.Bounds.Height) + "; }\n";
    for (const TControlRow* row : groups[g]) style += GroupedRule(*row);
  }
  return style + "}\n";
}

std::string_view UpdateText(const TCurve& curve) {
  for (const TUpdateText& row : kUpdateTexts) {
    if (row.Recurrence == curve.Recurrence && row.Plotted == curve.Plotted) return row.Text;
  }
  throw std::logic_error("a curve has no update in the table of values");
}

// The heading of the curve's model as its label reads, its spaces run together.
std::string CurveHeading(const TCurve& curve) {
  for (const TControlRow& row : kForm1Controls) {
    if (ResultLabelOfControl(row.Name) != curve.Label) continue;
    const char* heading = GroupOfControl(row)->Heading;
    for (const TControlRow& label : kForm1Controls) {
      if (std::string_view(label.Name) != heading) continue;
      std::istringstream words{std::string(label.Text)};
      std::string word, text;
      while (words >> word) text += (text.empty() ? "" : " ") + word;
      return text;
    }
  }
  throw std::logic_error("a curve's label has no heading");
}

// The section below the window: the plot's values step by step, closed at first, after
// the window in the document and so after its tab stops. page.js's values_table.js fills
// the table's body and the line that names a fault.
std::string ValuesMarkup() {
  std::string head = "<tr><th scope=\"col\">Шаг</th>";
  for (std::size_t c = 0; c < kCurves.size(); ++c) {
    const TCurve& curve = kCurves[c];
    const std::string n = std::to_string(c + 1);
    const std::string heading = Escaped(CurveHeading(curve));
    const std::string color = Escaped(Lookup(kColorWords, curve.Color));
    const std::string update = Escaped(UpdateText(curve));
    const std::string value = curve.Plotted == TPlotted::X ? "X" : "Y";
    head += "\n  <th scope=\"col\" data-heading=\"" + heading + "\" data-color=\"" + color +
            "\" data-value=\"" + value + "\" data-update=\"" + update +
            "\"><span class=\"curve-heading\">" + heading + ", " + value +
            "</span><span class=\"curve-color\"><span class=\"swatch curve-" + n +
            "\" aria-hidden=\"true\"></span>" + color + "</span><span class=\"curve-update\">" +
            update + "</span></th>";
  }
  head += "</tr>";
  return "<section id=\"ValuesSection\" aria-labelledby=\"ValuesSummary\">\n"
         "<details id=\"Values\">\n"
         "<summary id=\"ValuesSummary\">Значения по шагам</summary>\n"
         "<div class=\"values-tools\">"
         "<button id=\"ValuesCopy\" type=\"button\">Копировать</button>"
         "<button id=\"ValuesDownload\" type=\"button\">Скачать CSV</button>"
         "<button id=\"ValuesWorkbook\" type=\"button\">Скачать XLSX</button>"
         "<span id=\"ValuesDone\" role=\"status\"></span></div>\n"
         "<p id=\"ValuesNote\">Строка i — значение, которое график показывает на шаге i: "
         "строка 1 — это X1 (у хищников Y1), строка i — значение после i − 1 пересчётов. "
         "«Результат» — значение после N пересчётов, как в окне.</p>\n"
         // Focusable, so that a keyboard scrolls a table wider than the screen.
         "<div id=\"ValuesScroll\" tabindex=\"0\" role=\"region\" "
         "aria-label=\"Таблица значений по шагам\">\n"
         "<table id=\"ValuesTable\" aria-describedby=\"ValuesNote\">\n"
         // The caption's words in a box of their own, which stays in view on a phone as the
         // table scrolls sideways under it.
         "<caption><span id=\"ValuesCaption\">Значения кривых графика по шагам: расчёта ещё не "
         "было</span></caption>\n"
         "<thead>" +
         head +
         "</thead>\n"
         "<tbody id=\"ValuesBody\"></tbody>\n"
         "</table>\n"
         "</div>\n"
         "<p id=\"ValuesFault\" hidden></p>\n"
         "</details>\n"
         "</section>";
}

// The plot's legend, below the window and so outside its box: each curve's swatch, model
// and colour in words, in drawing order. Always shown, whether the values are open or not.
std::string LegendMarkup() {
  std::string items;
  for (std::size_t c = 0; c < kCurves.size(); ++c) {
    const TCurve& curve = kCurves[c];
    items += "\n  <li class=\"legend-item\"><span class=\"legend-swatch curve-" +
             std::to_string(c + 1) + "\" aria-hidden=\"true\"></span>" +
             Escaped(CurveHeading(curve)) + ", " + (curve.Plotted == TPlotted::X ? "X" : "Y") +
             " — " + Escaped(Lookup(kColorWords, curve.Color)) + "</li>";
  }
  return "<section id=\"Legend\" aria-labelledby=\"LegendTitle\">\n"
         "<h2 id=\"LegendTitle\">Кривые графика</h2>\n"
         "<ul id=\"LegendItems\">" +
         items +
         "\n</ul>\n"
         "</section>";
}

// The legend's swatches: the pen's colour as a border, which paper keeps where it drops
// backgrounds.
std::string LegendStyle() {
  std::string style = "\n/* The legend's swatches, in the curves' colours. */\n";
  for (std::size_t c = 0; c < kCurves.size(); ++c) {
    const TColor& color = kCurves[c].Color;
    style += ".legend-swatch.curve-" + std::to_string(c + 1) + " { border-color: rgb(" +
             std::to_string(color.R) + " " + std::to_string(color.G) + " " +
             std::to_string(color.B) + "); }\n";
  }
  return style;
}

// Each curve's swatch in its pen's colour.
std::string ValuesStyle() {
  std::string style = "\n/* The swatches of the table of values, in the curves' colours. */\n";
  for (std::size_t c = 0; c < kCurves.size(); ++c) {
    const TColor& color = kCurves[c].Color;
    style += ".swatch.curve-" + std::to_string(c + 1) + " { background: rgb(" +
             std::to_string(color.R) + " " + std::to_string(color.G) + " " +
             std::to_string(color.B) + "); }\n";
  }
  return style;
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
      {"kShownSteps", static_cast<unsigned long>(kShownSteps)},
      // Where a curve's fault came, as the run worker's core reports it (CurveFaultPlace).
      {"kNoFault", static_cast<unsigned long>(TFaultPlace::None)},
      {"kPointFault", static_cast<unsigned long>(TFaultPlace::Point)},
      {"kUpdateFault", static_cast<unsigned long>(TFaultPlace::Update)},
      {"kResultFault", static_cast<unsigned long>(TFaultPlace::Result)},
  };
  std::string module = "// Made from shell/, model/ and numeric/ at build time.\n";
  for (const auto& [name, value] : constants) {
    module += "export const " + std::string(name) + " = " + std::to_string(value) + ";\n";
  }
  // The nine fields in tab order with the keys of a case link: each field's accessible name
  // (a, b, ... X1, Y1, N), which is what it holds.
  module += "export const kCaseFields = Object.freeze([";
  const char* separator = "";
  for (const std::size_t stop : kTabStops) {
    const TControlRow& row = kForm1Controls[stop];
    if (row.Kind != TControlKind::Edit) continue;
    const std::string_view key = row.AccessibleName;
    if (key.empty() || key.find_first_of("'\\&=#%+ ") != std::string_view::npos)
      throw std::runtime_error(std::string(row.Name) + " has no plain name for a case link");
    module += std::string(separator) + "['" + row.Name + "', '" + row.AccessibleName + "']";
    separator = ", ";
  }
  module += "]);\n";
  return module + TabWalk();
}

// Every place of the mark, which the template has at least once.
void Replace(std::string& text, std::string_view mark, const std::string& by) {
  std::size_t at = text.find(mark);
  if (at == std::string::npos) throw std::runtime_error("the template lacks " + std::string(mark));
  for (; at != std::string::npos; at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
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
    Replace(html, kValuesMark, ValuesMarkup());
    Replace(html, kLegendMark, LegendMarkup());
    Write(argv[2], html);
    Write(argv[3], FormStyle() + ValuesStyle() + LegendStyle());
    Write(argv[4], Constants());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "page_generator: " << e.what() << "\n";
    return 1;
  }
}
