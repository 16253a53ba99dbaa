// Shortest decimals: every float reads back to itself, and a decimal with one
// significant digit fewer would not.
#include "export/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

namespace flumex {
namespace {

TEST(FloatText, KnownValues) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {1250.0f, "1250"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {169.0632f, "169.0632"},
      {1.5e20f, "1.5e+20"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::infinity(), "null"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatText(c.value), c.text) << c.value;
}

TEST(FloatText, EveryFloatReadsBackToItselfAndNoShorterDecimalWould) {
  std::mt19937 random(20261224);
  for (int k = 0; k < 20000; ++k) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    const std::string text = FloatText(value);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)),
              std::bit_cast<std::uint32_t>(value))
        << text;
    // One significant digit fewer never reads back to the value. A whole
    // number written in full is the float's exact value and no longer than
    // its exponent form, which would need more characters.
    if (text.find_first_of(".e") == std::string::npos) continue;
    std::string digits;
    for (char c : text.substr(0, text.find('e'))) {
      if (c >= '0' && c <= '9') digits += c;
    }
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    const int significant = static_cast<int>(digits.size());
    if (significant <= 1) continue;
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.*e", significant - 2, static_cast<double>(value));
    EXPECT_NE(std::strtof(shorter, nullptr), value) << text << " vs " << shorter;
  }
}

TEST(DoubleText, DoublesHoldingAFloatAreWrittenAsThatFloat) {
  EXPECT_EQ(DoubleText(static_cast<double>(0.1f)), "0.1");
  EXPECT_EQ(DoubleText(0.1), "0.1");
  EXPECT_EQ(DoubleText(1.0 / 3.0), "0.3333333333333333");
  EXPECT_EQ(DoubleText(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(DoubleText(1e300), "1e+300");
}

}  // namespace
}  // namespace flumex
