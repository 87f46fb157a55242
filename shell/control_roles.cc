#include "shell/control_roles.h"

#include <array>

namespace {
// The layout names of the fields and result labels, in the order of their enumerations.
constexpr std::array<std::string_view, 9> kFieldNames = {
    "EditA", "EditB", "EditC", "EditD", "EditF", "EditG", "EditX", "EditY", "EditN"};
constexpr std::array<std::string_view, 9> kFieldCaptionNames = {"Label5",  "Label8",  "Label11",
                                                                "Label12", "Label13", "Label14",
                                                                "Label19", "Label20", "Label21"};
constexpr std::array<std::string_view, 5> kResultLabelNames = {"Label7", "Label10", "Label23",
                                                               "Label17", "Label18"};
constexpr std::array<std::string_view, 5> kResultCaptionNames = {"Label6", "Label9", "Label22",
                                                                 "Label15", "Label16"};

template <class TEnum, std::size_t K>
std::optional<TEnum> Find(const std::array<std::string_view, K>& names, std::string_view name) {
  for (std::size_t i = 0; i < K; ++i) {
    if (names[i] == name) return static_cast<TEnum>(i);
  }
  return std::nullopt;
}
}  // namespace

std::optional<TField> FieldOfControl(std::string_view name) {
  return Find<TField>(kFieldNames, name);
}

std::optional<TResultLabel> ResultLabelOfControl(std::string_view name) {
  return Find<TResultLabel>(kResultLabelNames, name);
}

std::string_view CaptionOfField(TField field) {
  return kFieldCaptionNames[static_cast<std::size_t>(field)];
}

std::string_view CaptionOfResultLabel(TResultLabel label) {
  return kResultCaptionNames[static_cast<std::size_t>(label)];
}
