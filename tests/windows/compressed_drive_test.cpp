// Staged files on a system drive that compresses files. Wine reports no
// compression for any drive and refuses FSCTL_SET_COMPRESSION, so the test
// machine shows both sides: the staging goes on untouched where the drive
// does not compress, and stops with the error at the first file where it
// is told the drive does and the control fails.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/file_compression.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "staging/payload_extraction.h"
#include "staging/staged_compression.h"
#include "tests/windows/run_fixture.h"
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

// A system drive with "Compress drive" set, which Wine cannot show, stood
// in for at the volume's calls: it answers that it compresses, and notes
// each path stored uncompressed and how many bytes the file held then.
class CompressingVolume final : public VolumeCompression {
 public:
  static constexpr LONGLONG kByPath = -1;

  bool compressesFiles(const std::string& root) const override {
    roots.push_back(root);
    return true;
  }
  void storeUncompressed(HANDLE file, const std::string& path) const override {
    LARGE_INTEGER size{};
    stored.push_back({upperAscii(path), GetFileSizeEx(file, &size) ? size.QuadPart : -2});
  }
  void storeUncompressed(const std::string& path) const override {
    stored.push_back({upperAscii(path), kByPath});
  }

  // The bytes the file held when it was last stored uncompressed; nothing
  // when it never was.
  std::optional<LONGLONG> sizeWhenStored(const std::string& path) const {
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
      if (it->first == upperAscii(path)) return it->second;
    }
    return std::nullopt;
  }

  mutable std::vector<std::string> roots;
  mutable std::vector<std::pair<std::string, LONGLONG>> stored;
};

// Whatever a run stages lies in "\ghost" or is one of the three payloads
// in the root: each of them is stored uncompressed, "\ghost" first, and
// each payload before its first byte is written.
using CompressedSystemDrive = RunTest;

TEST_F(CompressedSystemDrive, EveryFileABackupStagesIsStoredUncompressed) {
  for (const bool overAPendingBackup : {false, true}) {
    SCOPED_TRACE(overAPendingBackup ? "a second backup over a pending one" : "a first backup");
    SetUp();
    CompressingVolume volume;
    t.form.useVolume(volume);
    const auto stage = [this] {
      t.view.messages.clear();
      backupTo("D:\\Ghost\\SysBak.gho");
      timeoutAnswered("5");
      answer({IDOK, IDCANCEL});
      t.form.RunClick();
    };
    stage();
    // The second keeps boot.chk and the menu's target from the first.
    if (overAPendingBackup) stage();
    ASSERT_TRUE(fileExists("C:\\ghost\\ghost.bat")) << ::testing::PrintToString(shownTexts());
    EXPECT_EQ(volume.roots.front(), "C:\\");

    std::vector<std::string> staged = {"C:\\Avldr.bin", "C:\\Avlgo.sys", "C:\\ghost.img"};
    WIN32_FIND_DATAA found{};
    const HANDLE find = FindFirstFileA("C:\\ghost\\*", &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        staged.push_back(std::string("C:\\ghost\\") + found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    // ghost.exe, the two scripts, boot.chk, boot.bak and the menu's target.
    EXPECT_GE(staged.size(), 3u + 6u) << ::testing::PrintToString(staged);

    ASSERT_FALSE(volume.stored.empty());
    EXPECT_EQ(volume.stored.front().first, "C:\\GHOST");
    for (const std::string& path : staged) {
      EXPECT_TRUE(volume.sizeWhenStored(path)) << path << " was left to the volume's compression";
    }
    for (const char* payload :
         {"C:\\Avldr.bin", "C:\\Avlgo.sys", "C:\\ghost.img", "C:\\ghost\\ghost.exe"}) {
      EXPECT_EQ(volume.sizeWhenStored(payload), 0) << payload << " was stored uncompressed late";
    }
  }
}

}  // namespace
}  // namespace pellucor::test
