// The free-space question before a backup, on real drives of a set size:
// C: 256 MiB and F: 64 MiB of the test machine.
#include <windows.h>
#include <gtest/gtest.h>

#include "app/run_messages.h"
#include "platform/file_system.h"
#include "staging/backup_outcome.h"
#include "tests/windows/run_fixture.h"

namespace pellucor::test {
namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

std::uint64_t freeBytes(const char* root) {
  ULARGE_INTEGER free{};
  EXPECT_TRUE(GetDiskFreeSpaceExA(root, &free, nullptr, nullptr)) << root;
  return free.QuadPart;
}

std::uint64_t usedBytes(const char* root) {
  ULARGE_INTEGER total{};
  ULARGE_INTEGER free{};
  EXPECT_TRUE(GetDiskFreeSpaceExA(root, nullptr, &total, &free)) << root;
  return total.QuadPart - free.QuadPart;
}

using BackupSpaceQuestion = RunTest;

TEST_F(BackupSpaceQuestion, NamesBothFiguresAndTheAnswerDecides) {
  // 70 MiB on C: (about 56 MiB of image); F: holds a 40 MiB file, which
  // leaves 24 MiB free unless the dump replaces it; or a 10 MiB image at the
  // same path beside 30 MiB of other files, which leaves too little even so.
  const struct {
    const char* name;
    const char* bigFile;
    const char* onF;
    std::size_t onFMegabytes;
    std::size_t otherOnFMegabytes;
    bool asked;
  } cases[] = {
      {"56 MiB of image, 24 MiB free on F:", "C:\\Users.dat", "F:\\Ghost\\Other.gho", 40, 0, true},
      {"the page file is not imaged", "C:\\pagefile.sys", "F:\\Ghost\\Other.gho", 40, 0, false},
      {"the hibernation file is not imaged", "C:\\hiberfil.sys", "F:\\Ghost\\Other.gho", 40, 0,
       false},
      {"an image at the same path is replaced", "C:\\Users.dat", "F:\\Ghost\\SysBak.gho", 40, 0,
       false},
      {"and so are its span files", "C:\\Users.dat", "F:\\Ghost\\SysBa001.ghs", 40, 0, false},
      {"an image at the same path that makes too little room", "C:\\Users.dat",
       "F:\\Ghost\\SysBak.gho", 10, 30, true},
  };
  for (const auto& c : cases) {
    for (const int answer : {IDNO, IDYES}) {
      SetUp();
      writeFile(c.bigFile, std::string(70 * kMegabyte, 'x'));
      CreateDirectoryA("F:\\Ghost", nullptr);
      writeFile(c.onF, std::string(c.onFMegabytes * kMegabyte, 'o'));
      if (c.otherOnFMegabytes) {
        writeFile("F:\\Other.bin", std::string(c.otherOnFMegabytes * kMegabyte, 'p'));
      }
      const std::string image = "F:\\Ghost\\SysBak.gho";
      const bool imageExisted = fileExists(image);
      const std::uint64_t available = freeBytes("F:\\");
      const std::uint64_t imaged = usedBytes("C:\\");
      backupTo(image);
      timeoutAnswered("5");
      if (imageExisted) {
        this->answer({IDOK, IDYES, answer, IDCANCEL});
      } else {
        this->answer({IDOK, answer, IDCANCEL});
      }
      t.form.RunClick();

      const std::size_t question = imageExisted ? 2 : 1;
      const bool askedHere = t.view.messages.size() > question &&
                             t.view.messages[question].caption == "磁盘空间可能不够";
      EXPECT_EQ(askedHere, c.asked) << c.name << ::testing::PrintToString(shownTexts());
      if (c.asked) {
        // Over an existing image the figure counts it, and the risk to it
        // is named.
        const std::uint64_t replaced = imageExisted ? c.onFMegabytes * kMegabyte : 0;
        const RunMessage expected =
            imageExisted
                ? spaceMayRunOutOverImage(image, wholeMegabytes(available + replaced),
                                          wholeMegabytes(replaced), "C:", wholeMegabytes(imaged))
                : spaceMayRunOut("F:", wholeMegabytes(available), "C:", wholeMegabytes(imaged));
        EXPECT_EQ(t.view.messages[question].text, expected.text) << c.name;
        EXPECT_EQ(t.view.messages[question].style,
                  static_cast<unsigned>(MB_ICONWARNING | MB_YESNO));
        EXPECT_EQ(fileExists("C:\\ghost\\boot.chk"), answer == IDYES) << c.name;
        EXPECT_EQ(t.view.timeoutDialogShown, answer == IDYES ? 1 : 0) << c.name;
      }
      DeleteFileA(c.bigFile);
    }
  }
}

}  // namespace
}  // namespace pellucor::test
