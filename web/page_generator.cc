// Writes the page's window from the shared layout table: the template with the caption and
// the controls' markup put in, and the style sheet that places every control. Run under
// node at build time: page_generator TEMPLATE HTML CSS.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "shell/control_roles.h"
#include "shell/form_layout.h"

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

// The first control in tab order takes the focus when the page opens.
int FirstTabOrder() {
  int first = -1;
  for (const TControlRow& row : kForm1Controls) {
    if (row.TabOrder >= 0 && (first < 0 || row.TabOrder < first)) first = row.TabOrder;
  }
  return first;
}

// tabindex counts from 1: 0 would mean "in document order".
std::string TabIndex(const TControlRow& row) {
  std::string attributes = " tabindex=\"" + std::to_string(row.TabOrder + 1) + "\"";
  if (row.TabOrder == FirstTabOrder()) attributes += " autofocus";
  return attributes;
}

std::string ControlMarkup(const TControlRow& row) {
  const std::string id = "id=\"" + Escaped(row.Name) + "\"";
  const std::string text = Escaped(row.Text);
  switch (row.Kind) {
    case TControlKind::Label:
      // A result label is read out when a run changes it.
      return ResultLabelOfControl(row.Name)
                 ? "<span " + id + " class=\"label result\" aria-live=\"polite\">" + text +
                       "</span>"
                 : "<span " + id + " class=\"label\">" + text + "</span>";
    case TControlKind::Edit:
      return "<input " + id + " type=\"text\" aria-label=\"" + Escaped(row.AccessibleName) + "\"" +
             TabIndex(row) + " autocomplete=\"off\" spellcheck=\"false\">";
    case TControlKind::Button:
      return "<button " + id + " type=\"button\"" + TabIndex(row) + ">" + text + "</button>";
    case TControlKind::Image:
      return "<canvas " + id + " width=\"" + std::to_string(row.Bounds.Width) + "\" height=\"" +
             std::to_string(row.Bounds.Height) + "\"></canvas>";
    case TControlKind::Panel:
      return "<div " + id + " class=\"panel\"><span>" + text + "</span></div>";
  }
  return {};
}

std::string Px(int value) {
  return std::to_string(value) + "px";
}

// A label's place only: its size follows its text.
std::string ControlRule(const TControlRow& row) {
  const TControlBounds& b = row.Bounds;
  std::string rule = "#" + std::string(row.Name) + " { left: " + Px(b.Left) + "; top: " + Px(b.Top);
  if (row.Kind != TControlKind::Label) {
    rule += "; width: " + Px(b.Width) + "; height: " + Px(b.Height);
  }
  return rule + "; }\n";
}

std::string FormMarkup() {
  std::string markup =
      "<main id=\"Form1\" lang=\"ru\" aria-label=\"" + Escaped(kForm1Caption) + "\">\n";
  for (const TControlRow& row : kForm1Controls) markup += "  " + ControlMarkup(row) + "\n";
  return markup + "</main>";
}

std::string FormStyle() {
  std::string style = "/* Made from the window's layout table: every control at its place. */\n";
  style += "#Form1 { width: " + Px(kForm1Bounds.Width) + "; height: " + Px(kForm1Bounds.Height) +
           "; }\n";
  for (const TControlRow& row : kForm1Controls) style += ControlRule(row);
  return style;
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
  if (argc != 4) {
    std::cerr << "usage: page_generator TEMPLATE HTML CSS\n";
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
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "page_generator: " << e.what() << "\n";
    return 1;
  }
}
