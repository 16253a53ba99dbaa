// The 32-bit constants of the classic relations: each shared factor, taken
// as the float nearest to the program's one value, is bit for bit the float
// of the literal the relations were written with, so no report moves.
#include "hydraulics/hydraulic_constants.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace flumex {
namespace {

TEST(HydraulicConstants, AreTheFloatsOfTheClassicLiterals) {
  const struct {
    const char* name;
    float constant;
    float literal;
  } cases[] = {
      {"gravity", kGravityFt, 32.2f},       {"ft2 per acre", kSqFtPerAcre, 43560.0f},
      {"ft per mile", kFtPerMile, 5280.0f}, {"weir", kWeirCoef, 3.1f},
      {"Manning", kManningCoefUs, 1.486f},  {"triangle base", kTriangleBase, 24.2f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.constant), std::bit_cast<std::uint32_t>(c.literal))
        << c.name;
  }
}

}  // namespace
}  // namespace flumex
