// The options of the ensemble subcommand reach the command's options, and
// the command line refuses what it can.
#include "app/ensemble_subcommand.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

// Parses a command line with a new CLI::App that knows only the ensemble subcommand, and returns
// whether it was accepted together with the options it filled. No data set is opened, so the file
// names need not exist. One test follows accepted values and defaults into the options, the other
// lists lines that must be refused.
struct Parsed {
  bool ok;
  EnsembleOptions options;
};

Parsed Parse(const std::string& line) {
  CLI::App app;
  EnsembleOptions options;
  AddEnsembleSubcommand(app, options);
  try {
    // The false tells CLI11 that the line does not begin with the program name, so its first word
    // is the subcommand.
    app.parse(line, false);
  } catch (const CLI::ParseError&) {
    // Options read before the error may already be filled in, so after a refusal only ok is
    // meaningful.
    return {false, options};
  }
  return {true, options};
}

TEST(EnsembleSubcommand, EveryOptionReachesTheCommand) {
  // The numbers and percentiles differ from the defaults, so an option bound to the wrong member,
  // or to none, shows up below.
  const Parsed p = Parse(
      "ensemble dam.dat --members 5000 --seed 9 --threads 4 --bw-sigma 0.2 --tfm-sigma 0.4 "
      "--n-sigma 0.05 --vol-sigma 0.1 --percentiles 10,90 --report t.txt --json e.json "
      "--csv e.csv --plots charts");
  ASSERT_TRUE(p.ok);
  const EnsembleOptions& o = p.options;
  EXPECT_EQ(o.dataset, "dam.dat");
  EXPECT_EQ(o.members, 5000u);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.threads, 4u);
  EXPECT_EQ(o.bw_sigma, 0.2);
  EXPECT_EQ(o.tfm_sigma, 0.4);
  EXPECT_EQ(o.n_sigma, 0.05);
  EXPECT_EQ(o.vol_sigma, 0.1);
  EXPECT_EQ(o.percentiles, "10,90");
  EXPECT_EQ(o.report, "t.txt");
  EXPECT_EQ(o.json, "e.json");
  EXPECT_EQ(o.csv, "e.csv");
  EXPECT_EQ(o.plots_dir, "charts");
  const Parsed defaults = Parse("ensemble dam.dat --members-file m.csv");
  ASSERT_TRUE(defaults.ok);
  EXPECT_EQ(defaults.options.members, 0u);
  EXPECT_EQ(defaults.options.members_file, "m.csv");
  EXPECT_EQ(defaults.options.seed, 1u);
  EXPECT_EQ(defaults.options.threads, 0u);
  EXPECT_EQ(defaults.options.percentiles, "5,50,95");
}

TEST(EnsembleSubcommand, RefusedOnTheCommandLine) {
  // Each line has a single fault. The number of 23 digits does not fit 64 bits and must be
  // refused, not cut to the largest value.
  for (const char* line : {
           "ensemble",                                            // no data set
           "ensemble dam.dat --members 10 --members-file m.csv",  // both
           "ensemble dam.dat --members -5",
           "ensemble dam.dat --members 1e3x",
           "ensemble dam.dat --members 99999999999999999999999",
           "ensemble dam.dat --members 10 --threads 0",
           "ensemble dam.dat --members 10 --seed -1",
           "ensemble dam.dat --members 10 --bw-sigma wide",
       }) {
    EXPECT_FALSE(Parse(line).ok) << line;
  }
}

}  // namespace
}  // namespace flumex
