/*
 * Writes curve traces as a flat run of bytes and rebuilds them from it. TWriter and TReader mirror
 * each other, and since the record carries no field tags, EncodeTraces and DecodeTraces must
 * handle the same fields in the same order. A fault is stored as a number for its entry in
 * kFaultClasses and a message, then made anew through that entry, so writer and reader must also
 * agree on the table's order.
 */
#include "model/trace_record.h"

#include <stdexcept>
#include <string>
#include <type_traits>

#include "numeric/exceptions.h"
#include "plot/canvas_error.h"

namespace {

// The classes a curve's fault can be, the most derived first, by the program's own names,
// and how each is raised again with its message.
struct TFaultClass {
  const char* Name;
  // A dynamic_cast test also accepts derived classes: an EOverflow passes for EMathError,
  // EExternal and Exception too. The first match in the table wins, so a base placed before its
  // derived class would hide it.
  bool (*Is)(const std::exception&);
  std::exception_ptr (*Make)(const std::string& message);
};

template <class E>
constexpr TFaultClass FaultClass(const char* name) {
  return {name, [](const std::exception& e) { return dynamic_cast<const E*>(&e) != nullptr; },
          [](const std::string& message) {
            // Classes such as EOverflow have no constructor from a message, so they are built with
            // their default text, which is then overwritten by the recorded one.
            if constexpr (std::is_default_constructible_v<E>) {
              E e;
              e.Message = message;
              return std::make_exception_ptr(e);
            } else {
              return std::make_exception_ptr(E(message));
            }
          }};
}

// Any other standard exception keeps its what() as a runtime_error's.
constexpr TFaultClass kFaultClasses[] = {
    FaultClass<EConvertError>("EConvertError"),
    FaultClass<EOverflow>("EOverflow"),
    FaultClass<EInvalidOp>("EInvalidOp"),
    FaultClass<EDivByZero>("EDivByZero"),
    FaultClass<ECanvasError>("ECanvasError"),
    FaultClass<EMathError>("EMathError"),
    FaultClass<EInterror>("EInterror"),
    FaultClass<EExternal>("EExternal"),
    FaultClass<Exception>("Exception"),
    {"Exception", [](const std::exception&) { return true; },
     [](const std::string& message) {
       return std::make_exception_ptr(std::runtime_error(message));
     }},
};
constexpr std::uint32_t kNoFault = 0;  // otherwise the class's place in the table, plus 1

// Each item in 32-bit little-endian words, as TReader reads them.
class TWriter {
 public:
  void Word(std::uint32_t u) {
    // Shifting puts the low byte first whatever the host's byte order: 0x01020304 is written as 04
    // 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
      bytes_.push_back(static_cast<std::uint8_t>(u >> shift));
  }
  void Signed(std::int32_t v) { Word(static_cast<std::uint32_t>(v)); }
  void Double(double v) {
    // The bits are copied, not the decimal value, so a double comes back exactly, -0 included.
    const auto u = __builtin_bit_cast(std::uint64_t, v);
    Word(static_cast<std::uint32_t>(u));
    Word(static_cast<std::uint32_t>(u >> 32));
  }
  // A count of items: a trace's are far below 2^32, but a record never wraps one.
  void Count(std::size_t n) {
    if (n > UINT32_MAX) throw std::length_error("a trace record's count exceeds 32 bits");
    Word(static_cast<std::uint32_t>(n));
  }
  void Text(const std::string& text) {
    Count(text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
  // Callable only on an expiring writer, because it moves the buffer out.
  std::vector<std::uint8_t> Bytes() && { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

class TReader {
 public:
  // Only a view is kept, so the bytes must outlive the reader.
  explicit TReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint32_t Word() {
    Need(4);
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t{bytes_[at_ + i]} << (8 * i);
    at_ += 4;
    return u;
  }
  std::int32_t Signed() { return static_cast<std::int32_t>(Word()); }
  double Double() {
    // The low word is read in a statement of its own, as two Word() calls in one expression would
    // have no fixed order.
    const std::uint64_t low = Word();
    return __builtin_bit_cast(double, low | std::uint64_t{Word()} << 32);
  }
  // A count of items of at least `size` bytes each, no more than the bytes left can hold.
  std::size_t Count(std::size_t size) {
    const std::size_t n = Word();
    // Dividing the bytes left avoids the overflow that n * size could run into. With 40 bytes left
    // and items of 16, a count of 2 passes and 3 is refused, before the caller sizes anything by
    // it.
    if (n > (bytes_.size() - at_) / size) throw std::invalid_argument("a trace record ends early");
    return n;
  }
  std::string Text() {
    const std::size_t n = Count(1);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return text;
  }
  void End() const {
    if (at_ != bytes_.size()) throw std::invalid_argument("a trace record has bytes left over");
  }

 private:
  void Need(std::size_t n) const {
    // at_ never passes the end, so this subtraction cannot wrap; at_ + n could.
    if (bytes_.size() - at_ < n) throw std::invalid_argument("a trace record ends early");
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

void WriteFault(TWriter& out, const std::exception_ptr& fault) {
  if (!fault) {
    out.Word(kNoFault);
    return;
  }
  try {
    std::rethrow_exception(fault);
  } catch (const std::exception& e) {
    for (std::uint32_t i = 0; i < std::size(kFaultClasses); ++i) {
      if (!kFaultClasses[i].Is(e)) continue;
      // EOverflow, at index 1, is written as 2, because 0 already says that there is no fault.
      out.Word(i + 1);
      const auto* own = dynamic_cast<const Exception*>(&e);
      // Message is taken whole, whereas the text from what() ends at its first null character.
      out.Text(own ? own->Message : std::string(e.what()));
      return;
    }
  }
  // Every fault of the program is a standard exception; anything else is no curve's.
  throw std::logic_error("a curve's fault is no standard exception");
}

const TFaultClass& ClassOf(const std::exception& e) {
  for (const TFaultClass& fault_class : kFaultClasses) {
    if (fault_class.Is(e)) return fault_class;
  }
  // The table's last entry accepts every std::exception, so the loop has returned by this point.
  return kFaultClasses[std::size(kFaultClasses) - 1];
}

std::exception_ptr ReadFault(TReader& in) {
  const std::uint32_t kind = in.Word();
  if (kind == kNoFault) return nullptr;
  // Valid kinds run from 1 to the table's size; this check keeps the index below inside the table.
  if (kind > std::size(kFaultClasses))
    throw std::invalid_argument("a trace record's fault is unknown");
  return kFaultClasses[kind - 1].Make(in.Text());
}

}  // namespace

std::vector<std::uint8_t> EncodeTraces(const std::vector<TCurveTrace>& traces) {
  TWriter out;
  out.Count(traces.size());
  for (const TCurveTrace& trace : traces) {
    // Points and values are interleaved under a single count, so their numbers must agree for the
    // reader to split them again.
    if (trace.Values.size() != trace.Points.size())
      throw std::logic_error("a trace has a value for each point");
    out.Count(trace.Points.size());
    for (std::size_t i = 0; i < trace.Points.size(); ++i) {
      out.Signed(trace.Points[i].X);
      out.Signed(trace.Points[i].Y);
      out.Double(trace.Values[i]);
    }
    out.Signed(trace.PenEnd.X);
    out.Signed(trace.PenEnd.Y);
    out.Text(trace.Result);
    WriteFault(out, trace.Fault);
    out.Word(static_cast<std::uint32_t>(trace.FaultPlace));
    out.Signed(trace.FaultStep);
  }
  return std::move(out).Bytes();
}

std::vector<TCurveTrace> DecodeTraces(std::span<const std::uint8_t> bytes) {
  TReader in(bytes);
  std::vector<TCurveTrace> traces(in.Count(1));
  for (TCurveTrace& trace : traces) {
    // A point takes 16 bytes: two coordinates of 4 and a value of 8. This size has to follow any
    // change to what EncodeTraces writes per point.
    trace.Points.resize(in.Count(16));
    trace.Values.resize(trace.Points.size());
    for (std::size_t i = 0; i < trace.Points.size(); ++i) {
      trace.Points[i].X = in.Signed();
      trace.Points[i].Y = in.Signed();
      trace.Values[i] = in.Double();
    }
    trace.PenEnd.X = in.Signed();
    trace.PenEnd.Y = in.Signed();
    trace.Result = in.Text();
    trace.Fault = ReadFault(in);
    // The number is checked before the cast. The check takes Result as the highest place, so an
    // enumerator added above it would be refused here until the bound is moved.
    const std::uint32_t place = in.Word();
    if (place > static_cast<std::uint32_t>(TFaultPlace::Result))
      throw std::invalid_argument("a trace record's fault place is unknown");
    trace.FaultPlace = static_cast<TFaultPlace>(place);
    trace.FaultStep = in.Signed();
  }
  // Bytes after the last trace are refused as well, so two records joined together do not decode
  // as the first.
  in.End();
  return traces;
}

// Rethrows the fault to look at its type, so the pointer must not be null. The name comes from the
// same table and order as in a record, and something that is no std::exception gets the fallback
// name.
std::string FaultClassName(const std::exception_ptr& fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const std::exception& e) {
    return ClassOf(e).Name;
  } catch (...) {
    return "Exception";
  }
}
