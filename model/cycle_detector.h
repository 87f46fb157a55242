#pragma once

#include <bit>
#include <cstdint>

#include "model/model_variables.h"

// Brent's cycle detection on the bit patterns of a curve's state, in constant memory.
// Fed every state in order, it reports the first state equal to an earlier one; Period()
// is then the cycle's length, so the states repeat with that period from there on.
class TCycleDetector {
 public:
  explicit TCycleDetector(const TPopulation& first) : saved_(Bits(first)) {}

  bool Repeats(const TPopulation& state) {
    const TBits bits = Bits(state);
    ++distance_;
    if (bits == saved_) return true;
    if (distance_ == power_) {
      saved_ = bits;
      power_ *= 2;
      distance_ = 0;
    }
    return false;
  }

  std::uint64_t Period() const { return distance_; }

 private:
  struct TBits {
    std::uint64_t X, Y;
    friend bool operator==(const TBits&, const TBits&) = default;
  };
  static TBits Bits(const TPopulation& p) {
    return {std::bit_cast<std::uint64_t>(p.X), std::bit_cast<std::uint64_t>(p.Y)};
  }

  TBits saved_;
  std::uint64_t power_ = 1;
  std::uint64_t distance_ = 0;
};
