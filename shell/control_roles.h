#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "model/run_window.h"
#include "shell/form_layout.h"

// What a control of the layout table is to the run: one of the fields, one of the result
// labels, or neither.
std::optional<TField> FieldOfControl(std::string_view name);
std::optional<TResultLabel> ResultLabelOfControl(std::string_view name);
// The result label's name in the layout ("Label7" for the first).
std::string_view NameOfResultLabel(TResultLabel label);

// The label that captions a field or a result label on its row ("a=  " before EditA,
// "Xn=  " before Label7).
std::string_view CaptionOfField(TField field);
std::string_view CaptionOfResultLabel(TResultLabel label);

// The layout's edit fields are the run's fields, in creation order: the layout table names
// them, and has one for each TField.
constexpr std::size_t CountControls(TControlKind kind) {
  std::size_t count = 0;
  for (const TControlRow& row : kForm1Controls) count += row.Kind == kind ? 1 : 0;
  return count;
}
static_assert(
    CountControls(TControlKind::Edit) == kFieldCount,
    "every edit field of the layout is a TField, and every TField one of them "
    "(kFieldCount counts TField up to its last value, EditN: a new field goes before it)");

// The fields as indexes into kForm1Controls, in TField's order.
inline constexpr std::array<std::size_t, kFieldCount> kFieldRows = [] {
  std::array<std::size_t, kFieldCount> rows{};
  std::size_t field = 0;
  for (std::size_t i = 0; i < kForm1Controls.size(); ++i) {
    if (kForm1Controls[i].Kind == TControlKind::Edit) rows[field++] = i;
  }
  return rows;
}();
