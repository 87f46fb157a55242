#pragma once

#include <array>

#include "model/plot_geometry.h"

// The main window's controls as data, in creation order: later controls are drawn over
// earlier ones (so Label23 over the plot, and the plot over Label7, Label10 and Label18).
enum class TControlKind { Label, Edit, Button, Image, Panel };

struct TControlBounds {
  int Left, Top, Width, Height;  // client pixels; a label's size follows its text
};

struct TControlRow {
  const char* Name;
  TControlKind Kind;
  TControlBounds Bounds;
  const char* Text;            // the caption at start; edit fields start empty
  int TabOrder;                // -1 for a control that takes no focus
  const char* AccessibleName;  // what an edit field holds, for screen readers
};

// The plot's place in the window, at the plot's size, and the panel's: the layout and its
// groups (form_groups.h) take them from here.
inline constexpr TControlBounds kImage1Bounds{280, 8, kPlotWidth, kPlotHeight};
inline constexpr TControlBounds kPanel1Bounds{192, 385, 498, 50};

// EditA and EditF stand right of their captions on the captions' rows, as the other fields do.
// clang-format off
inline constexpr TControlKind kLabel = TControlKind::Label, kEdit = TControlKind::Edit,
                              kButton = TControlKind::Button, kImage = TControlKind::Image,
                              kPanel = TControlKind::Panel;

inline constexpr auto kForm1Controls = std::to_array<TControlRow>({
    {"Label1",  kLabel,  {8, 16, 254, 16},     "                    Неграниченный рост                         ", -1, ""},
    {"Label2",  kLabel,  {8, 80, 248, 16},     "                    Ограниченный рост                         ", -1, ""},
    {"Label3",  kLabel,  {8, 136, 227, 16},    "            Ограниченный рост  с отловом     ", -1, ""},
    {"Label4",  kLabel,  {3, 200, 232, 16},    "                    Жертва-хищники                         ", -1, ""},
    {"Label5",  kLabel,  {9, 41, 21, 16},      "a=  ", -1, ""},
    {"Label6",  kLabel,  {144, 41, 29, 16},    "Xn=  ", -1, ""},
    {"Label7",  kLabel,  {176, 41, 35, 16},    "Label7", -1, ""},
    {"EditA",   kEdit,   {40, 34, 41, 23},     "",  0, "a"},
    {"Label8",  kLabel,  {9, 104, 22, 16},     "b=  ", -1, ""},
    {"Label9",  kLabel,  {144, 104, 29, 16},   "Xn=  ", -1, ""},
    {"Label10", kLabel,  {176, 104, 41, 16},   "Label10", -1, ""},
    {"EditB",   kEdit,   {40, 97, 41, 23},     "",  1, "b"},
    {"Label11", kLabel,  {9, 168, 21, 16},     "c=  ", -1, ""},
    {"Label12", kLabel,  {9, 232, 22, 16},     "d=  ", -1, ""},
    {"EditC",   kEdit,   {40, 161, 41, 23},    "",  2, "c"},
    {"EditD",   kEdit,   {40, 225, 41, 23},    "",  3, "d"},
    {"Label13", kLabel,  {112, 232, 19, 16},   "f=  ", -1, ""},
    {"Label14", kLabel,  {195, 232, 22, 16},   "g=  ", -1, ""},
    {"EditF",   kEdit,   {136, 225, 41, 23},   "",  4, "f"},
    {"EditG",   kEdit,   {221, 225, 41, 23},   "",  5, "g"},
    {"Label15", kLabel,  {9, 272, 29, 16},     "Xn=  ", -1, ""},
    {"Label16", kLabel,  {136, 272, 29, 16},   "Yn=  ", -1, ""},
    {"Label17", kLabel,  {40, 272, 41, 16},    "Label17", -1, ""},
    {"Label18", kLabel,  {168, 272, 41, 16},   "Label18", -1, ""},
    {"Label19", kLabel,  {3, 304, 28, 16},     "X1=  ", -1, ""},
    {"EditX",   kEdit,   {40, 296, 41, 23},    "",  6, "X1"},
    {"EditY",   kEdit,   {40, 336, 41, 23},    "",  7, "Y1"},
    {"EditN",   kEdit,   {40, 368, 41, 23},    "",  8, "N"},
    {"Label20", kLabel,  {3, 336, 28, 16},     "Y1=  ", -1, ""},
    {"Label21", kLabel,  {0, 375, 24, 16},     "N=  ", -1, ""},
    {"Button1", kButton, {112, 314, 122, 47},  "ПУСК",  9, ""},
    {"Image1",  kImage,  kImage1Bounds,        "", -1, ""},
    {"Label22", kLabel,  {144, 161, 29, 16},   "Xn=  ", -1, ""},
    {"Label23", kLabel,  {176, 160, 41, 16},   "Label23", -1, ""},
    {"Panel1",  kPanel,  kPanel1Bounds,        "Panel1", -1, ""},
});
// clang-format on

inline constexpr const char* kForm1Caption = "Таловир";
inline constexpr TControlBounds kForm1Bounds{257, 48, 803, 429};  // window position, client size
