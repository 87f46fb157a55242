/*
 * Drives the real main window with window messages and compares what it shows with the layout
 * table, fixed results and a reference run. The base fixture creates and shows the window before
 * each test and gathers error dialogs in shown; Win32Form1Test adds helpers that fill the fields,
 * click the button and read back labels, focus and pixels. A sent message has run its handler by
 * the time it returns, but painting waits for ProcessMessages, so messages are pumped before the
 * screen is compared with the raster.
 */
#include "win32/form1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plot/color.h"
#include "shell/form_layout.h"
#include "tests/support/field_row.h"
#include "tests/support/reference_run.h"
#include "tests/support/run_outcome.h"
#include "tests/win32/shell_fixture.h"
#include "win32/utf16.h"

namespace {

// The zeroed buffer stays terminated if the call fails; names longer than 63 characters are cut.
std::wstring ClassOf(HWND window) {
  wchar_t name[64]{};
  GetClassNameW(window, name, 64);
  return name;
}

// The class of each kind of control: the system's standard ones, and the program's own
// for the plot and the panel.
const wchar_t* ExpectedClass(TControlKind kind) {
  switch (kind) {
    case TControlKind::Label:
      return L"Static";
    case TControlKind::Edit:
      return L"Edit";
    case TControlKind::Button:
      return L"Button";
    case TControlKind::Image:
      return L"TImage";
    case TControlKind::Panel:
      return L"TPanel";
  }
  return L"";
}

// Measures the text in the font the control itself uses. GetDC hands out a context with the
// default font, so the control's font has to be selected first, and the old one put back before
// the context is released.
SIZE TextExtent(HWND control, const std::string& text) {
  const std::wstring wide = Utf8ToUtf16(text);
  const HDC dc = GetDC(control);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

using TFields = TFieldRow;
// Written with a dot as the decimal mark, so it relies on the separators set in the fixture's
// constructor. Its five results are 16, 2, 1.89, 1.23 and 1.92.
const TFields kWorkedExample = {.A = "2",
                                .B = "0.5",
                                .C = "0.1",
                                .D = "0.8",
                                .F = "0.2",
                                .G = "0.3",
                                .X1 = "1",
                                .Y1 = "1",
                                .N = "4"};

class Win32Form1Test : public Form1Test {
 protected:
  // Runs after the base constructors have made the application, which reads the user's locale;
  // these separators replace that locale's, so the expected texts do not depend on it.
  Win32Form1Test() { DefaultFormatSettings = {U'.', U','}; }

  void EnterFields(const TFields& texts) {
    for (std::size_t i = 0; i < kFieldCount; ++i)
      SetWindowTextW(Form1->Edit(static_cast<TField>(i)),
                     Utf8ToUtf16(texts[static_cast<TField>(i)]).c_str());
  }
  // Clicks the button as the mouse would, then lets the window repaint.
  void Click() {
    SendMessageW(Form1->Button1, BM_CLICK, 0, 0);
    application->ProcessMessages();
  }
  void RunWorkedExample() {
    EnterFields(kWorkedExample);
    Click();
    ASSERT_TRUE(shown.empty()) << shown[0].Text;
  }
  std::string Result(TResultLabel label) const { return TextOf(Form1->ResultLabel(label)); }
  RECT PlotBounds() const { return BoundsInParent(Form1->Image1->Handle()); }
  // A copy of the picture in the layout GrabClient returns, so the two vectors can be compared
  // directly. That needs rows without padding: 500 * 300 * 3 = 450000 bytes on both sides.
  std::vector<std::uint8_t> RasterBytes() {
    const TRaster& raster = Form1->Canvas().Raster();
    return {raster.Bytes(), raster.Bytes() + raster.BytesPerLine() * raster.Height()};
  }
  // Relies on Controls() and kForm1Controls sharing one index, which the creation order test
  // checks. The result is empty when the focus is on none of the controls.
  std::string FocusName() const {
    const HWND focus = GetFocus();
    for (std::size_t i = 0; i < kForm1Controls.size(); ++i) {
      if (Form1->Controls()[i] == focus) return kForm1Controls[i].Name;
    }
    return "";
  }
};

TEST_F(Win32Form1Test, ControlsAreThoseOfTheLayoutInCreationOrder) {
  ASSERT_EQ(Form1->Controls().size(), kForm1Controls.size());
  // The children from the bottom of the Z-order up: later controls lie over earlier ones.
  std::vector<HWND> bottom_up;
  // GW_CHILD gives the topmost child and GW_HWNDLAST the lowest of its siblings; GW_HWNDPREV then
  // climbs one window at a time. A new child that is created at the bottom or raised later would
  // break the equality below.
  for (HWND child = GetWindow(GetWindow(Form1->Handle(), GW_CHILD), GW_HWNDLAST); child != nullptr;
       child = GetWindow(child, GW_HWNDPREV)) {
    bottom_up.push_back(child);
  }
  EXPECT_EQ(bottom_up, Form1->Controls());
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);

  for (std::size_t i = 0; i < kForm1Controls.size(); ++i) {
    const TControlRow& row = kForm1Controls[i];
    SCOPED_TRACE(row.Name);
    const HWND control = Form1->Controls()[i];
    EXPECT_EQ(Form1->Control(row.Name), control);
    EXPECT_EQ(ClassOf(control), ExpectedClass(row.Kind));
    const RECT bounds = BoundsInParent(control);
    EXPECT_EQ(bounds.left, row.Bounds.Left);
    EXPECT_EQ(bounds.top, row.Bounds.Top);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const int id = GetDlgCtrlID(control);
    // Dialog key handling reports Enter as IDOK and Escape as IDCANCEL, so a control with either
    // number would be taken for the source of those commands.
    EXPECT_NE(id, IDOK);
    EXPECT_NE(id, IDCANCEL);
    EXPECT_EQ((style & WS_TABSTOP) != 0, row.TabOrder >= 0);
    // Every control that shows text has the system's message font.
    LOGFONTW used{};
    if (row.Kind != TControlKind::Image) {
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof used,
                 &used);
      EXPECT_EQ(std::wstring(used.lfFaceName), std::wstring(metrics.lfMessageFont.lfFaceName));
      EXPECT_EQ(used.lfHeight, metrics.lfMessageFont.lfHeight);
    }

    const std::string text = TextOf(control);
    switch (row.Kind) {
      case TControlKind::Label: {
        EXPECT_EQ(text, row.Text);
        const SIZE extent = TextExtent(control, text);  // sized to its text
        EXPECT_EQ(bounds.right - bounds.left, extent.cx);
        EXPECT_EQ(bounds.bottom - bounds.top, extent.cy);
        EXPECT_TRUE(style & SS_NOPREFIX);
        break;
      }
      case TControlKind::Edit:
        EXPECT_EQ(text, "");
        EXPECT_GE(SendMessageW(control, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);  // no limit
        break;
      case TControlKind::Button:
        EXPECT_EQ(text, "ПУСК");
        // The button type is a number in the low style bits, not a flag, and BS_PUSHBUTTON is 0,
        // so the bits must be masked and compared.
        EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);  // no default button
        break;
      case TControlKind::Image:
      case TControlKind::Panel:
        EXPECT_EQ(text, row.Text);
        break;
    }
    if (row.Kind != TControlKind::Label) {
      EXPECT_EQ(bounds.right - bounds.left, row.Bounds.Width);
      EXPECT_EQ(bounds.bottom - bounds.top, row.Bounds.Height);
    }
  }
}

TEST_F(Win32Form1Test, WindowHasItsCaptionPlaceClientSizeFrameAndColour) {
  const HWND form = Form1->Handle();
  EXPECT_EQ(TextOf(form), "Таловир");
  RECT window{}, client{};
  GetWindowRect(form, &window);
  // A client rectangle starts at 0, 0, so right and bottom are the width and height inside the
  // frame, while the position checked is that of the outer frame.
  GetClientRect(form, &client);
  EXPECT_EQ(window.left, 257);
  EXPECT_EQ(window.top, 48);
  EXPECT_EQ(client.right, 803);
  EXPECT_EQ(client.bottom, 429);
  const LONG style = GetWindowLongW(form, GWL_STYLE);
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  // Compares handles, so the class must hold the system's brush itself and not the colour index
  // form, COLOR_BTNFACE + 1.
  EXPECT_EQ(reinterpret_cast<HBRUSH>(GetClassLongPtrW(form, GCLP_HBRBACKGROUND)),
            GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(GetMenu(form), nullptr);
}

TEST_F(Win32Form1Test, ResizingMovesNothing) {
  // First larger, then smaller than the plot, so that anchoring or scaling in either direction
  // would show. SWP_NOMOVE makes the two zeros before the size irrelevant.
  SetWindowPos(Form1->Handle(), nullptr, 0, 0, 1200, 900, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(Form1->Handle(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  application->ProcessMessages();
  for (std::size_t i = 0; i < kForm1Controls.size(); ++i) {
    const RECT bounds = BoundsInParent(Form1->Controls()[i]);
    EXPECT_EQ(bounds.left, kForm1Controls[i].Bounds.Left) << kForm1Controls[i].Name;
    EXPECT_EQ(bounds.top, kForm1Controls[i].Bounds.Top) << kForm1Controls[i].Name;
  }
  const RECT plot = PlotBounds();
  EXPECT_EQ(plot.right - plot.left, 500);
  EXPECT_EQ(plot.bottom - plot.top, 300);
}

TEST_F(Win32Form1Test, FirstFocusIsEditAAndTabCyclesThroughTheTabStops) {
  // Entry 0 is the starting point, so forward step 10 wraps to 10 % 10 = 0, EditA. The backward
  // loop starts there: step 1 expects entry 9, Button1, and step 10 expects entry 0 again.
  const char* const cycle[] = {"EditA", "EditB", "EditC", "EditD", "EditF",
                               "EditG", "EditX", "EditY", "EditN", "Button1"};
  EXPECT_EQ(FocusName(), "EditA");
  for (int step = 1; step <= 10; ++step) {
    PressKey(GetFocus(), VK_TAB);
    EXPECT_EQ(FocusName(), cycle[step % 10]) << "after " << step << " Tab";
  }
  for (int step = 1; step <= 10; ++step) {
    PressKey(GetFocus(), VK_TAB, true);
    EXPECT_EQ(FocusName(), cycle[(10 - step) % 10]) << "after " << step << " Shift+Tab";
  }
}

TEST_F(Win32Form1Test, EnterAndEscapeStartNothingOnlyTheButtonDoes) {
  // The fields hold valid input, so a run started by mistake would replace the caption Label7 with
  // 16 and be noticed.
  EnterFields(kWorkedExample);
  for (const char* field : {"EditA", "EditN"}) {
    SetFocus(Form1->Control(field));
    PressKey(Form1->Control(field), VK_RETURN);
    PressKey(Form1->Control(field), VK_ESCAPE);
    // The commands Enter and Escape give in a dialog belong to no control.
    SendMessageW(Form1->Handle(), WM_COMMAND, IDOK, 0);
    SendMessageW(Form1->Handle(), WM_COMMAND, IDCANCEL, 0);
  }
  EXPECT_EQ(Result(TResultLabel::Label7), "Label7");
  EXPECT_FALSE(Form1->Image1->HasPicture());
  EXPECT_EQ(TextOf(Form1->Edit(TField::EditA)), "2");  // the field kept its text

  SetFocus(Form1->Button1);
  PressKey(Form1->Button1, VK_SPACE);  // the focused button, activated from the keyboard
  EXPECT_EQ(Result(TResultLabel::Label7), "16");
  EXPECT_TRUE(shown.empty());
}

TEST_F(Win32Form1Test, FieldTextsAreUtf8AndHaveNoLengthLimit) {
  const HWND edit = Form1->Edit(TField::EditN);
  constexpr int kPasted = 40000;  // beyond the 32767 a field holds by default
  SetWindowTextW(edit, std::wstring(kPasted, L'7').c_str());
  EXPECT_EQ(Form1->FieldText(TField::EditN), std::string(kPasted, '7'));
  // An empty selection at the end turns the replacement into an insertion. This step tests the
  // limit itself: an edit control applies it to EM_REPLACESEL as to typing, but not to
  // SetWindowTextW.
  SendMessageW(edit, EM_SETSEL, kPasted, kPasted);
  SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"8"));
  EXPECT_EQ(Form1->FieldText(TField::EditN).size(), kPasted + 1u);

  struct TCase {
    std::wstring Typed;
    std::string Read;
  };
  // A surrogate without its partner reads as U+FFFD, the bytes EF BF BD. In the last case the
  // literal is split before the 2, since a hexadecimal escape would otherwise take that digit as
  // its own.
  const TCase cases[] = {
      {L"0,5", "0,5"},
      {L"\u0445\u00A0", "\xD1\x85\xC2\xA0"},
      {L"1\U0001F600", "1\xF0\x9F\x98\x80"},                    // a surrogate pair is one character
      {std::wstring(L"1") + wchar_t(0xD800), "1\xEF\xBF\xBD"},  // a lone surrogate
      {std::wstring(1, wchar_t(0xDC00)) + L"2",
       "\xEF\xBF\xBD"
       "2"},
  };
  for (const TCase& c : cases) {
    SetWindowTextW(Form1->Edit(TField::EditA), c.Typed.c_str());
    EXPECT_EQ(Form1->FieldText(TField::EditA), c.Read);
  }
}

TEST_F(Win32Form1Test, PlotShowsNothingUntilARunGetsPastTheFields) {
  const RECT plot = PlotBounds();
  // True only if each pixel of the plot's area has the button face colour; the step of 3 follows
  // GrabClient's three bytes a pixel.
  const auto IsBackground = [&] {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const std::vector<std::uint8_t> pixels = GrabClient(Form1->Handle(), plot);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
      if (RGB(pixels[i], pixels[i + 1], pixels[i + 2]) != face) return false;
    }
    return true;
  };
  EXPECT_TRUE(IsBackground());
  Click();  // every field empty: fails in reading EditA
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text,
            "\"\" is an invalid float.\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
            "Press Cancel to kill the program.");
  EXPECT_FALSE(Form1->Image1->HasPicture());
  EXPECT_TRUE(IsBackground());
  EXPECT_EQ(Result(TResultLabel::Label7), "Label7");
}

TEST_F(Win32Form1Test, PlotShowsTheRasterUnscaledAndKeepsIt) {
  RunWorkedExample();
  EXPECT_EQ(GrabClient(Form1->Handle(), PlotBounds()), RasterBytes());
  EXPECT_EQ(Form1->Canvas().Raster().Pixel(75, 75), clGray);  // the gray curve's end

  // The plot starts at 280, 8 in the client area, so a window 400 by 200 cuts off most of it.
  // Growing again exposes the lost part, which has to be painted from the kept picture because no
  // run takes place in between.
  SetWindowPos(Form1->Handle(), nullptr, 0, 0, 400, 200, SWP_NOMOVE | SWP_NOZORDER);
  application->ProcessMessages();
  SetWindowPos(Form1->Handle(), nullptr, 0, 0, 1000, 600, SWP_NOMOVE | SWP_NOZORDER);
  application->ProcessMessages();
  EXPECT_EQ(GrabClient(Form1->Handle(), PlotBounds()), RasterBytes());
}

TEST_F(Win32Form1Test, WorkedExampleWritesTheResultLabelsWhichFollowTheirText) {
  RunWorkedExample();
  const std::array<const char*, kResultLabelCount> results =
      std::to_array({"16", "2", "1.89", "1.23", "1.92"});
  for (std::size_t i = 0; i < kResultLabelCount; ++i)
    EXPECT_EQ(Result(static_cast<TResultLabel>(i)), results[i]);

  const HWND label = Form1->ResultLabel(TResultLabel::Label17);
  // One text is short and one long, so the label has to shrink as well as grow while its corner
  // stays at 40, 272. TextExtent counts the ampersand as a character, so the width must include
  // it.
  for (const std::string text : {"&12", "123456789012345"}) {
    Form1->SetCaption(TResultLabel::Label17, text);  // an ampersand is shown as it is
    const RECT bounds = BoundsInParent(label);
    EXPECT_EQ(bounds.left, 40);
    EXPECT_EQ(bounds.top, 272);
    EXPECT_EQ(bounds.right - bounds.left, TextExtent(label, text).cx);
  }
}

TEST_F(Win32Form1Test, Label23IsDrawnOverThePlotAndLabel7UnderIt) {
  RunWorkedExample();
  // Long enough for both labels to reach across the columns compared below.
  const std::string long_text(120, '8');
  Form1->SetCaption(TResultLabel::Label7, long_text);
  Form1->SetCaption(TResultLabel::Label23, long_text);
  application->ProcessMessages();
  // Tells whether the label left no mark on the plot, by comparing the screen row through the
  // middle of its digits with the raster. Subtracting the plot's corner, 280, 8, turns window
  // coordinates into raster ones: x = 290 is column 10, and the last x, 699, is column 419 of 500.
  const auto PlotRowMatchesRaster = [&](TResultLabel label) {
    const RECT bounds = BoundsInParent(Form1->ResultLabel(label));
    const int y = (bounds.top + bounds.bottom) / 2;
    const std::vector<std::uint8_t> row = GrabClient(Form1->Handle(), {290, y, 700, y + 1});
    const TRaster& raster = Form1->Canvas().Raster();
    for (int x = 290; x < 700; ++x) {
      const TColor pixel = raster.Pixel(x - 280, y - 8);
      const std::size_t i = static_cast<std::size_t>(x - 290) * 3;
      if (row[i] != pixel.R || row[i + 1] != pixel.G || row[i + 2] != pixel.B) return false;
    }
    return true;
  };
  EXPECT_TRUE(PlotRowMatchesRaster(TResultLabel::Label7));
  EXPECT_FALSE(PlotRowMatchesRaster(TResultLabel::Label23));
  // Above its digits, in its own rectangle, the plot shows through: it has no background.
  const RECT bounds = BoundsInParent(Form1->ResultLabel(TResultLabel::Label23));
  const std::vector<std::uint8_t> top_row =
      GrabClient(Form1->Handle(), {290, bounds.top, 700, bounds.top + 1});
  const TRaster& raster = Form1->Canvas().Raster();
  // The same shift in bytes: x = 290 is column 10, hence 10 * 3. The comparison reads 410 * 3 =
  // 1230 bytes from there, which ends within the row's 1500.
  const std::uint8_t* plot_row = raster.Bytes() + (bounds.top - 8) * raster.BytesPerLine() + 10 * 3;
  EXPECT_TRUE(std::equal(top_row.begin(), top_row.end(), plot_row));
}

TEST_F(Win32Form1Test, ARunRepaintsThePlotOnceHoweverManyCallsItMakes) {
  RunWorkedExample();
  // Showing the window and the first run have already painted, so only the increase from here
  // counts.
  const int painted = Form1->Image1->PaintCount();
  EnterFields(kWorkedExample);
  // Sent directly because Click() would also pump messages and let the plot repaint before the
  // count is checked.
  SendMessageW(Form1->Button1, BM_CLICK, 0, 0);
  TCanvas& canvas = Form1->Canvas();
  for (int i = 0; i < 20000; ++i) canvas.LineTo(i % 500, (i * 7) % 300);
  EXPECT_EQ(Form1->Image1->PaintCount(), painted);  // nothing is painted while the handler runs
  application->ProcessMessages();
  EXPECT_EQ(Form1->Image1->PaintCount(), painted + 1);
  // A second pump shows that the first left no further repaint waiting.
  application->ProcessMessages();
  EXPECT_EQ(Form1->Image1->PaintCount(), painted + 1);
}

// Runs one after another on the window, started by its button, and on the step-by-step
// reference: the same picture, labels and pen after each.
TEST_F(Win32Form1Test, RunsLeaveWhatTheStepByStepReferenceLeaves) {
  // The order matters: canvas and pen carry over from run to run, so each picture also depends on
  // the runs before it, as when the second run draws its frame with the pen the first one left.
  const TFields runs[] = {
      kWorkedExample,
      kWorkedExample,  // framed with the 3-pixel pen
      {.A = "3.9",
       .B = "1",
       .C = "0.01",
       .D = "0.5",
       .F = "0.3",
       .G = "0.2",
       .X1 = "0.5",
       .Y1 = "0.7",
       .N = "40"},  // chaotic, lines clipped
      {.A = "1e292",
       .B = "0",
       .C = "-1e17",
       .D = "1",
       .F = "0",
       .G = "0",
       .X1 = "0",
       .Y1 = "1",
       .N = "4"},  // overflow in curve 3
      {.A = "1",
       .B = "0",
       .C = "0",
       .D = "1",
       .F = "0",
       .G = "0",
       .X1 = "1",
       .Y1 = "1",
       .N = "4"},  // framed in that curve's blue
  };
  // Made once, outside the loop, so that it gathers the same leftovers as the window. A new
  // reference for each run would start with a fresh pen and differ from the second run on.
  TFakeWindow reference;
  for (const TFields& fields : runs) {
    SCOPED_TRACE(fields.A + " " + fields.N);
    shown.clear();
    EnterFields(fields);
    Click();
    reference.SetFields(fields);
    const TRunOutcome expected = RunAndCapture(reference, ReferenceRun);
    TRunOutcome actual;
    if (!expected.Fault.empty()) {
      // "<class>: <message>", reported as the message with its full stop.
      const std::string message = expected.Fault.substr(expected.Fault.find(": ") + 2) + ".";
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].Text.substr(0, message.size()), message);
      // The dialog does not show the exception's class, so the fault is copied once its message
      // has matched. The comparison below then concerns the labels, pixels and pen, which must
      // agree after a failed run too.
      actual.Fault = expected.Fault;
    } else {
      EXPECT_TRUE(shown.empty());
    }
    for (std::size_t i = 0; i < kResultLabelCount; ++i)
      actual.Captions[i] = Result(static_cast<TResultLabel>(i));
    actual.Pixels = RasterBytes();
    actual.PenColor = Form1->Canvas().Pen.Color;
    actual.PenWidth = Form1->Canvas().Pen.Width;
    actual.PenPos = Form1->Canvas().PenPos;
    EXPECT_TRUE(actual == expected) << FirstDifference(actual, expected);
    EXPECT_EQ(GrabClient(Form1->Handle(), PlotBounds()), actual.Pixels);
  }
  // These hold for the last run only. Column 1 is checked as well because a frame one pixel wide,
  // drawn on column 0, would not reach it.
  EXPECT_EQ(Form1->Canvas().Raster().Pixel(0, 0), clBlue);
  EXPECT_EQ(Form1->Canvas().Raster().Pixel(1, 150), clBlue);
}

}  // namespace
