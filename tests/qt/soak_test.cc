// Thousands of runs in the real window with generated field texts (what a user can type:
// well-formed UTF-8), each held against the
// run transcribed step by step in a window without a display that sees the same runs.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <random>
#include <string>

#include "numeric/exceptions.h"
#include "numeric/text/format_settings.h"
#include "qt/form1.h"
#include "qt/image_view.h"
#include "tests/support/fault_text.h"
#include "tests/support/reference_run.h"
#include "tests/support/run_outcome.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();  // AddressSanitizer's runtime
#else
#include <malloc.h>
#endif

namespace {

using TFields = std::array<std::string, kFieldCount>;

// Heap bytes in use now, whichever allocator is in force.
std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  // uordblks counts bytes in blocks still allocated, not memory malloc keeps after a free, so a
  // freed block doesn't look like growth.
  return mallinfo2().uordblks;
#endif
}

// Generates one set of field texts per run from a seeded engine. The same seed and standard
// library give the same sequence, so a failing run number can be repeated; one more or one fewer
// draw anywhere changes every text after it.
class TFieldTexts {
 public:
  explicit TFieldTexts(std::uint32_t seed) : random_(seed) {}

  // Numbers in every field, and in two runs of five an odd text in one of them.
  TFields Next(char32_t decimal_separator) {
    const char* separator = decimal_separator == U',' ? "," : ".";
    constexpr std::size_t kN = FieldIndex(TField::EditN);
    TFields fields;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      if (i != kN) fields[i] = Number(separator);
    }
    // The step count is mostly -10 to 39, and one time in ten -10 to 2989, so long runs stay rare
    // while zero and negative counts still occur.
    fields[kN] = std::to_string(Pick(Pick(10) == 0 ? 3000 : 50) - 10);
    if (Pick(5) < 2) {
      const auto field = static_cast<std::size_t>(Pick(static_cast<int>(kFieldCount)));
      fields[field] = field == kN ? OddSteps() : OddDecimal();
    }
    return fields;
  }

 private:
  // Uniform over 0 to n - 1, both ends included; n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Builds texts such as "0,25" from mantissa "0", the separator and fraction "25". One in forty
  // also gets an exponent from -350 to 349, which reaches past both ends of a double's range.
  std::string Number(const char* separator) {
    static const char* const kMantissas[] = {"0", "0", "0", "0", "1", "0", "2", "-0", "-1"};
    static const char* const kFractions[] = {"5", "25", "1", "999999", "3", "75", "0001", "57163"};
    std::string text = kMantissas[Pick(9)];
    if (Pick(3) > 0) text += separator + std::string(kFractions[Pick(8)]);
    if (Pick(40) == 0) text += "e" + std::to_string(Pick(700) - 350);
    return text;
  }

  std::string OddDecimal() {
    // "1,5" and "1.5" are both here, so under either separator style one of them has the wrong
    // one. The last entry is two literals because a hex escape would otherwise swallow the digit
    // 1.
    static const char* const kOdd[] = {
        "",
        " ",
        "1e308",
        "1e400",
        "-1e5000",
        "1.7976931348623159e308",
        "Жертва",
        "５",
        "1,5",
        "1.5",
        "1..5",
        "<b>1</b>",
        "100%s%n",
        "\t2\t",
        "+.5",
        "5.",
        "e5",
        "1e",
        "nan",
        "1e-400",
        "0x10",
        "1 000",
        "\xC2\xA0"
        "1",
    };
    // A quarter of the draws are 0 to 11 printable ASCII characters, a quarter a long row of
    // sevens, and half come from the table.
    switch (Pick(4)) {
      case 0: {
        std::string noise;
        for (int n = Pick(12); n > 0; --n) noise += static_cast<char>(Pick(95) + 32);
        return noise;
      }
      case 1:
        // 300 sevens, about 7.8e299, still fit a double; 20000 don't.
        return std::string(Pick(2) ? 300 : 20000, '7');
      default:
        return kOdd[Pick(std::size(kOdd))];
    }
  }

  std::string OddSteps() {
    // 2147483648 is one more than a signed 32-bit integer holds.
    static const char* const kOdd[] = {"",    "x",   "$10", "0x1F", "%101", "&17", "2147483648",
                                       " 12", "12 ", "-0",  "1.5",  "1e3",  "٣"};
    return kOdd[Pick(std::size(kOdd))];
  }

  std::mt19937 random_;
};

class SoakTest : public ::testing::Test {
 protected:
  SoakTest()
      : form([this](const std::function<void()>& handler) {
          // Stands in for the error dialog: what a handler throws ends here as text, so a failing
          // run goes on to the comparison instead of stopping the test.
          try {
            handler();
          } catch (const Exception& e) {
            fault = FaultText(e);
          } catch (...) {
            fault = "not one of the program's own exceptions";
          }
        }) {}

  void Enter(const TFields& fields) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      form.Edit(static_cast<TField>(i))->setText(QString::fromStdString(fields[i]));
    }
  }

  TRunOutcome FormOutcome() const {
    TRunOutcome outcome;
    outcome.Fault = fault;
    for (std::size_t i = 0; i < kResultLabelCount; ++i)
      outcome.Captions[i] = form.ResultLabel(static_cast<TResultLabel>(i))->text().toStdString();
    // Without a picture the pixels and pen keep the defaults of a fresh outcome. With one, whole
    // rows are copied, BytesPerLine times Height bytes, including any padding at the row ends.
    if (form.Image1->HasPicture()) {
      const TCanvas& canvas = form.Image1->Canvas();
      const TRaster& raster = canvas.Raster();
      outcome.Pixels.assign(raster.Bytes(),
                            raster.Bytes() + raster.BytesPerLine() * raster.Height());
      outcome.PenColor = canvas.Pen.Color;
      outcome.PenWidth = canvas.Pen.Width;
      outcome.PenPos = canvas.PenPos;
    }
    return outcome;
  }

  // Declared before form, because the guard handed to form writes to it: it is built first and
  // destroyed last.
  std::string fault;
  TForm1 form;
  TFakeWindow reference;
};

// One form and one reference window serve all the runs, so whatever a run leaves behind, such as
// captions or a picture, is carried into the next on both sides and compared there too.
TEST_F(SoakTest, ThousandsOfRunsMatchTheTranscribedRunAndLeaveTheFieldsAsTyped) {
  constexpr int kRuns = 3000;
  TFieldTexts texts(20261221);
  std::size_t heap_after_first_thousand = 0;
  int failed_runs = 0;
  for (int run = 1; run <= kRuns; ++run) {
    // Both separator styles: a third of the runs under a decimal comma.
    DefaultFormatSettings =
        run % 3 == 0 ? TFormatSettings{U',', U'\u00A0'} : TFormatSettings{U'.', U','};
    // Drawn after the settings are set, so that the numbers are written with the separator this
    // run will read.
    const TFields fields = texts.Next(DefaultFormatSettings.DecimalSeparator);
    Enter(fields);
    // The guard writes fault only when a handler throws; without this, an earlier run's fault
    // would count as this one's.
    fault.clear();
    form.Button1->click();
    reference.Fields = fields;
    const TRunOutcome expected = RunAndCapture(reference, ReferenceRun);
    const TRunOutcome actual = FormOutcome();
    ASSERT_TRUE(actual == expected) << "run " << run << ": " << FirstDifference(actual, expected)
                                    << "\nfields: " << ::testing::PrintToString(fields);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      ASSERT_EQ(form.FieldText(static_cast<TField>(i)), fields[i]) << "run " << run;
    }
    failed_runs += actual.Fault.empty() ? 0 : 1;
    // Measured after 1000 runs, when one-time allocations have been made. The other 2000 may add
    // 64 KiB in all, about 32 bytes each, so even a small leak per run shows.
    if (run == 1000) heap_after_first_thousand = LiveHeapBytes();
  }
  // Both kinds of ending occur often.
  EXPECT_GT(failed_runs, kRuns / 10);
  EXPECT_LT(failed_runs, kRuns * 9 / 10);
  // Nothing a run allocates outlives it.
  EXPECT_LE(LiveHeapBytes(), heap_after_first_thousand + 64 * 1024);
}

}  // namespace
