// A GoogleTest program whose cases pass, fail and die on purpose, so that
// the verdict on a test program's run is tried on reports and output that
// GoogleTest itself writes. Never run as a test of its own.
#include <gtest/gtest.h>

#include <cstdlib>

TEST(Probe, Passes) { EXPECT_EQ(2 + 2, 4); }

TEST(Probe, AlsoPasses) { EXPECT_TRUE(true); }

TEST(Probe, Fails) { EXPECT_EQ(2 + 2, 5); }

// As a program under test fails: its message in code page 936 ("找不到").
TEST(Probe, FailsInCodePage936) { ADD_FAILURE() << "\xD5\xD2\xB2\xBB\xB5\xBD"; }

TEST(Probe, Dies) { std::abort(); }
