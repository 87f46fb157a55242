#include "shell/form_groups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/control_roles.h"

namespace {

const TControlRow& Row(std::string_view name) {
  for (const TControlRow& row : kForm1Controls) {
    if (row.Name == name) return row;
  }
  ADD_FAILURE() << "no control " << name;
  return kForm1Controls[0];
}

// The name of the control's group, or "no group".
std::string GroupName(std::string_view control) {
  const TControlGroup* group = GroupOfControl(Row(control));
  return group ? group->Name : "no group";
}

// Every control of the window stands whole in a group, and each group holds some.
TEST(FormGroups, EveryControlBelongsToAGroup) {
  for (const TControlGroup& group : kForm1Groups) {
    int members = 0;
    for (const TControlRow& row : kForm1Controls) {
      const TControlGroup* of = GroupOfControl(row);
      ASSERT_NE(of, nullptr) << row.Name << " lies in no group";
      if (of == &group) ++members;
    }
    EXPECT_GT(members, 0) << group.Name;
  }
  EXPECT_EQ(GroupName("Panel1"), "Panel") << "not StartValues, its overlap";
  EXPECT_EQ(GroupName("Label23"), "LimitedGrowthHarvested");
  EXPECT_EQ(GroupName("Button1"), "StartValues");
}

// Group after group, each in creation order: the tab stops come in tab order, so a document
// written this way needs no tab index.
TEST(FormGroups, GroupByGroupTheTabStopsComeInTabOrder) {
  std::string order;
  for (const TControlGroup& group : kForm1Groups) {
    for (const TControlRow& row : kForm1Controls) {
      if (GroupOfControl(row) == &group && row.TabOrder >= 0) order += std::string(row.Name) + " ";
    }
  }
  EXPECT_EQ(order, "EditA EditB EditC EditD EditF EditG EditX EditY EditN Button1 ");
}

// A heading is a label of its own group; a result's caption stands left of it on its row
// and in its group, which is the group of its model's heading.
TEST(FormGroups, HeadingsAndCaptionsShareTheirResultsGroup) {
  int headed = 0;
  for (const TControlRow& row : kForm1Controls) {
    const auto result = ResultLabelOfControl(row.Name);
    if (!result) continue;
    const TControlRow& caption = Row(CaptionOfResultLabel(*result));
    EXPECT_EQ(caption.Kind, TControlKind::Label) << caption.Name;
    const TControlGroup* group = GroupOfControl(row);
    ASSERT_NE(group, nullptr) << row.Name << " lies in no group";
    EXPECT_EQ(GroupOfControl(caption), group) << caption.Name;
    EXPECT_LT(caption.Bounds.Left, row.Bounds.Left) << caption.Name;
    EXPECT_LE(std::abs(caption.Bounds.Top - row.Bounds.Top), 1) << caption.Name;
    const std::string heading = group->Heading;
    ASSERT_FALSE(heading.empty()) << row.Name << "'s group has a model";
    EXPECT_EQ(GroupOfControl(Row(heading)), GroupOfControl(row)) << heading;
    ++headed;
  }
  EXPECT_EQ(headed, static_cast<int>(kResultLabelCount));
}

// A field's caption is the label just left of it on its row, in its group: no other label
// stands between them.
TEST(FormGroups, EachFieldsCaptionIsTheLabelJustLeftOfIt) {
  const auto on_row = [](const TControlBounds& a, const TControlBounds& b) {
    return a.Top < b.Top + b.Height && b.Top < a.Top + a.Height;
  };
  int fields = 0;
  for (const TControlRow& row : kForm1Controls) {
    const auto field = FieldOfControl(row.Name);
    if (!field) continue;
    ++fields;
    const TControlRow& caption = Row(CaptionOfField(*field));
    EXPECT_EQ(caption.Kind, TControlKind::Label) << caption.Name;
    EXPECT_EQ(GroupOfControl(caption), GroupOfControl(row)) << caption.Name;
    EXPECT_TRUE(on_row(caption.Bounds, row.Bounds)) << caption.Name;
    EXPECT_LT(caption.Bounds.Left, row.Bounds.Left) << caption.Name;
    for (const TControlRow& other : kForm1Controls) {
      if (other.Kind != TControlKind::Label || &other == &caption) continue;
      if (!on_row(other.Bounds, row.Bounds)) continue;
      EXPECT_FALSE(other.Bounds.Left > caption.Bounds.Left && other.Bounds.Left < row.Bounds.Left)
          << other.Name << " stands between " << caption.Name << " and " << row.Name;
    }
  }
  EXPECT_EQ(fields, static_cast<int>(kFieldCount));
}

}  // namespace
