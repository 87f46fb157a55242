#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "model/run_window.h"

// A test's row of field texts, each named by its field, written with designated initializers
// ({.A = "2", .N = "4"}) so that a new field shifts no row; a field a row leaves out is empty.
// It stands in for the window's fields, in TField's order, where a test hands them on.
//
// Text is std::string (TFieldRow), or std::string_view (TLiteralFieldRow) for a big constant
// table: an array of literal rows compiles to data, where one of strings compiles to a
// function that constructs every string before main (the run table's took half a minute to
// compile under the sanitizers). The test turns its rows into TFieldRow (AssignTexts) where
// it uses them.
template <class Text>
struct TFieldRowOf {
  Text A, B, C, D, F, G, X1, Y1, N;

  constexpr Text& operator[](TField field);
  constexpr const Text& operator[](TField field) const;
  operator std::array<std::string, kFieldCount>() const;
  friend bool operator==(const TFieldRowOf&, const TFieldRowOf&) = default;
};
using TFieldRow = TFieldRowOf<std::string>;
using TLiteralFieldRow = TFieldRowOf<std::string_view>;

// Each field's member and its name in a row, indexed by TField.
template <class Text>
struct TFieldRowMember {
  Text TFieldRowOf<Text>::*Member;
  const char* Name;
};
template <class Text>
inline constexpr auto kFieldRowMembersOf = [] {
  using TRow = TFieldRowOf<Text>;
  std::array<TFieldRowMember<Text>, kFieldCount> members{};
  members[FieldIndex(TField::EditA)] = {&TRow::A, "A"};
  members[FieldIndex(TField::EditB)] = {&TRow::B, "B"};
  members[FieldIndex(TField::EditC)] = {&TRow::C, "C"};
  members[FieldIndex(TField::EditD)] = {&TRow::D, "D"};
  members[FieldIndex(TField::EditF)] = {&TRow::F, "F"};
  members[FieldIndex(TField::EditG)] = {&TRow::G, "G"};
  members[FieldIndex(TField::EditX)] = {&TRow::X1, "X1"};
  members[FieldIndex(TField::EditY)] = {&TRow::Y1, "Y1"};
  members[FieldIndex(TField::EditN)] = {&TRow::N, "N"};
  return members;
}();
inline constexpr const auto& kFieldRowMembers = kFieldRowMembersOf<std::string>;

template <class Text>
constexpr bool EveryFieldHasARowMember() {
  for (const TFieldRowMember<Text>& m : kFieldRowMembersOf<Text>) {
    if (m.Name == nullptr) return false;
  }
  return sizeof(TFieldRowOf<Text>) == kFieldCount * sizeof(Text);
}
static_assert(EveryFieldHasARowMember<std::string>() && EveryFieldHasARowMember<std::string_view>(),
              "TFieldRowOf has a member for each TField, and kFieldRowMembersOf names it");

template <class Text>
constexpr Text& TFieldRowOf<Text>::operator[](TField field) {
  return this->*kFieldRowMembersOf<Text>[FieldIndex(field)].Member;
}
template <class Text>
constexpr const Text& TFieldRowOf<Text>::operator[](TField field) const {
  return this->*kFieldRowMembersOf<Text>[FieldIndex(field)].Member;
}
template <class Text>
TFieldRowOf<Text>::operator std::array<std::string, kFieldCount>() const {
  std::array<std::string, kFieldCount> texts;
  for (std::size_t f = 0; f < kFieldCount; ++f) {
    texts[f] = this->*kFieldRowMembersOf<Text>[f].Member;
  }
  return texts;
}

// A literal row's texts, in strings of their own. Each string is assigned (a call into the
// library) rather than constructed in place, so that turning a whole table stays a short loop.
template <std::size_t Size>
void AssignTexts(std::array<std::string, Size>& to,
                 const std::array<std::string_view, Size>& from) {
  for (std::size_t i = 0; i < Size; ++i) to[i] = from[i];
}
inline void AssignTexts(TFieldRow& to, const TLiteralFieldRow& from) {
  for (std::size_t f = 0; f < kFieldCount; ++f) {
    to.*kFieldRowMembers[f].Member = from.*kFieldRowMembersOf<std::string_view>[f].Member;
  }
}
