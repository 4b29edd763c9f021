// A GoogleTest program whose cases pass, fail and die on purpose, so that
// the verdict on a test program's run is tried on reports and output that
// GoogleTest itself writes. Never run as a test of its own.
#include <gtest/gtest.h>

#include <cstdlib>

TEST(Probe, Passes) { EXPECT_EQ(2 + 2, 4); }

TEST(Probe, AlsoPasses) { EXPECT_TRUE(true); }

TEST(Probe, Fails) { EXPECT_EQ(2 + 2, 5); }

TEST(Probe, Dies) { std::abort(); }
