#include "shell/control_roles.h"

namespace {
// The layout names of the fields' captions, in TField's order, and of the result labels and
// their captions, in TResultLabel's order.
constexpr auto kFieldCaptionNames =
    std::to_array<std::string_view>({"Label5", "Label8", "Label11", "Label12", "Label13", "Label14",
                                     "Label19", "Label20", "Label21"});
static_assert(kFieldCaptionNames.size() == kFieldCount, "a caption for each TField");
constexpr auto kResultLabelNames =
    std::to_array<std::string_view>({"Label7", "Label10", "Label23", "Label17", "Label18"});
constexpr auto kResultCaptionNames =
    std::to_array<std::string_view>({"Label6", "Label9", "Label22", "Label15", "Label16"});
static_assert(kResultLabelNames.size() == kResultLabelCount &&
                  kResultCaptionNames.size() == kResultLabelCount,
              "a result label and its caption for each TResultLabel");

// Each name is a label of the layout; a result label starts with its own name as text. (By
// index, not by pointer: with UBSan, GCC takes no pointer test as a constant.)
template <std::size_t K>
constexpr bool NamesLabels(const std::array<std::string_view, K>& names, bool showing_own_name) {
  for (const std::string_view name : names) {
    std::size_t at = 0;
    while (at < kForm1Controls.size() && kForm1Controls[at].Name != name) ++at;
    if (at == kForm1Controls.size()) return false;
    const TControlRow& row = kForm1Controls[at];
    if (row.Kind != TControlKind::Label) return false;
    if (showing_own_name && row.Text != name) return false;
  }
  return true;
}
static_assert(NamesLabels(kResultLabelNames, true), "one result label of the layout per curve");
static_assert(NamesLabels(kResultCaptionNames, false), "one caption of the layout per result");
static_assert(NamesLabels(kFieldCaptionNames, false), "one caption of the layout per field");
}  // namespace

std::optional<TField> FieldOfControl(std::string_view name) {
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    if (kForm1Controls[kFieldRows[field]].Name == name) return static_cast<TField>(field);
  }
  return std::nullopt;
}

std::optional<TResultLabel> ResultLabelOfControl(std::string_view name) {
  for (std::size_t label = 0; label < kResultLabelCount; ++label) {
    if (kResultLabelNames[label] == name) return static_cast<TResultLabel>(label);
  }
  return std::nullopt;
}

std::string_view NameOfResultLabel(TResultLabel label) {
  return kResultLabelNames[static_cast<std::size_t>(label)];
}

std::string_view CaptionOfField(TField field) {
  return kFieldCaptionNames[static_cast<std::size_t>(field)];
}

std::string_view CaptionOfResultLabel(TResultLabel label) {
  return kResultCaptionNames[static_cast<std::size_t>(label)];
}
