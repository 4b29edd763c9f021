// Staged files on a system drive that compresses files. Wine reports no
// compression for any drive and refuses FSCTL_SET_COMPRESSION, so the test
// machine shows both sides: the staging goes on untouched where the drive
// does not compress, and stops with the error at the first file where it
// is told the drive does and the control fails.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/file_compression.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "staging/payload_extraction.h"
#include "staging/staged_compression.h"
#include "tests/windows/test_machine.h"

namespace pellucor::test {
namespace {

class StagedCompressionTest : public ::testing::Test {
 protected:
  void SetUp() override { wipeDrive('C'); }
  const StagingLayout layout{"C:"};
};

std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const PlatformError& error) {
    return error.what();
  }
  return "";
}

TEST_F(StagedCompressionTest, WhereTheDriveDoesNotCompressNothingIsAsked) {
  EXPECT_FALSE(volumeCompressesFiles("C:\\"));
  EXPECT_FALSE(systemDriveCompresses(layout));
  CreateDirectoryA("C:\\ghost", nullptr);
  writeFile("C:\\ghost\\ghost.bat", "@echo off\r\n");
  EXPECT_EQ(errorOf([&] { keepStagedFileUncompressed(layout, "C:\\ghost\\ghost.bat"); }), "");
  EXPECT_EQ(errorOf([&] { writePayloads(GetModuleHandleA(nullptr), layout); }), "");
}

// "\ghost" is set first, so nothing is written when it fails; without it the
// first payload is created and stops before its first byte.
TEST_F(StagedCompressionTest, AFailureToStoreUncompressedStopsTheStaging) {
  const std::string prefix = "无法将C:\\ghost设为不压缩存储：";
  CreateDirectoryA("C:\\ghost", nullptr);
  std::string text = errorOf([&] { writePayloads(GetModuleHandleA(nullptr), layout, true); });
  EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
  EXPECT_GT(text.size(), prefix.size()) << "the system's reason is missing";
  EXPECT_FALSE(pathExists("C:\\Avldr.bin"));

  RemoveDirectoryA("C:\\ghost");
  text = errorOf([&] { writePayloads(GetModuleHandleA(nullptr), layout, true); });
  EXPECT_EQ(text.rfind("无法将C:\\Avldr.bin设为不压缩存储：", 0), 0u) << text;
  // The payload is written beside its place and never got there.
  EXPECT_FALSE(pathExists("C:\\Avldr.bin"));
  EXPECT_FALSE(pathExists("C:\\Avldr.bin.part"));
  EXPECT_FALSE(pathExists("C:\\Avlgo.sys"));

  text = errorOf([] { storeUncompressed("C:\\no such file"); });
  EXPECT_EQ(text.rfind("无法将C:\\no such file设为不压缩存储：", 0), 0u) << text;
}

}  // namespace
}  // namespace pellucor::test
