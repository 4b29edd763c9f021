// The file wrapper's reading of a whole file: all of it, or an error with
// the system's reason, never a part passed off as the whole; and the steps
// that clear a file's attributes before they change it.
#include "platform/file_system.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/platform_error.h"
#include "platform/unique_handle.h"
#include "tests/windows/test_machine.h"

namespace pellucor::test {
namespace {

TEST(ReadWholeFile, ReadsEveryByteOfAFileLargerThanOneRead) {
  wipeDrive('C');
  std::string bytes(200000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  writeFile("C:\\whole.bin", bytes);
  EXPECT_EQ(readWholeFile("C:\\whole.bin"), bytes);
}

// A pipe whose writer goes away after a few bytes: the reader gets them,
// then a failed ReadFile (the pipe is broken), not the end of a file.
TEST(ReadWholeFile, AFailedReadIsAnErrorNotAShorterFile) {
  const std::string pipe = "\\\\.\\pipe\\pellucor-read-whole-file";
  UniqueFileHandle server(CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr));
  ASSERT_TRUE(server);
  std::thread writer([&server] {
    ConnectNamedPipe(server.get(), nullptr);
    DWORD written = 0;
    WriteFile(server.get(), "part", 4, &written, nullptr);
    FlushFileBuffers(server.get());
    server.reset();
  });
  std::string error;
  try {
    readWholeFile(pipe);
  } catch (const PlatformError& e) {
    error = e.what();
  }
  writer.join();
  EXPECT_EQ(error, "Cannot read file \"" + pipe + "\". " + systemErrorText(ERROR_BROKEN_PIPE));
}

TEST(ReadWholeFile, AMissingFileIsAnError) {
  wipeDrive('C');
  EXPECT_THROW(readWholeFile("C:\\missing.txt"), PlatformError);
}

TEST(DeleteUnlocked, DeletesAReadOnlyHiddenSystemFile) {
  wipeDrive('C');
  writeFile("C:\\locked.txt", "x");
  SetFileAttributesA("C:\\locked.txt", kAttrLocked);
  EXPECT_TRUE(deleteUnlocked("C:\\locked.txt"));
  EXPECT_FALSE(pathExists("C:\\locked.txt"));
}

TEST(ReplaceUnlocked, ReplacesAReadOnlyFile) {
  wipeDrive('C');
  writeFile("C:\\locked.txt", "old");
  SetFileAttributesA("C:\\locked.txt", kAttrLocked);
  replaceUnlocked("C:\\locked.txt", "new");
  EXPECT_EQ(readWholeFile("C:\\locked.txt"), "new");
}

TEST(MoveOverLocked, MovesOverALockedTarget) {
  wipeDrive('C');
  writeFile("C:\\from.txt", "from");
  writeFile("C:\\to.txt", "to");
  SetFileAttributesA("C:\\to.txt", kAttrLocked);
  EXPECT_TRUE(moveOverLocked("C:\\from.txt", "C:\\to.txt"));
  EXPECT_EQ(readWholeFile("C:\\to.txt"), "from");
  EXPECT_FALSE(pathExists("C:\\from.txt"));
}

// The target stays as it was, attributes included, and the caller can
// still name the move's reason.
TEST(MoveOverLocked, ARefusedMoveLeavesTheTargetLockedAndKeepsTheReason) {
  wipeDrive('C');
  writeFile("C:\\from.txt", "from");
  writeFile("C:\\to.txt", "to");
  SetFileAttributesA("C:\\to.txt", kAttrLocked);
  bool moved = true;
  DWORD reason = ERROR_SUCCESS;
  {
    UniqueFileHandle held(CreateFileA("C:\\to.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    moved = moveOverLocked("C:\\from.txt", "C:\\to.txt");
    reason = GetLastError();
  }
  EXPECT_FALSE(moved);
  EXPECT_NE(reason, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(attributesOf("C:\\to.txt") & kAttrLocked, kAttrLocked);
  EXPECT_EQ(readWholeFile("C:\\to.txt"), "to");
}

}  // namespace
}  // namespace pellucor::test
