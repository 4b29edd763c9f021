// The run and the start-up offer judge a path by the same rules: every row
// goes through RunClick with a user who answers Cancel to the first
// question, and, for a restore from a fixed drive, through the offer's
// check, which writes only the restore menu's script. A refused path shows
// exactly its message and writes nothing on any drive, not even the image's
// directory; an accepted one reaches the run's first question.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/run_messages.h"
#include "tests/windows/drive_snapshot.h"
#include "tests/windows/run_fixture.h"

namespace pellucor::test {
namespace {

using RunAndOfferAgree = RunTest;

struct Shown {
  std::string text;
  std::string caption;
  unsigned style;
};

const Shown kBackupQuestion{"您确定要执行备份系统吗？", "备份系统", kQuestion};
const Shown kRestoreQuestion{"您确定要执行还原系统吗？", "还原系统", kQuestion};
const Shown kCopyQuestion{"提示： E:为光盘驱动器，是否将镜像文件拷贝到磁盘？", "E: 是光盘驱动器",
                          MB_ICONINFORMATION | MB_OKCANCEL};

Shown warning(const RunMessage& m) { return {m.text, m.caption, MB_ICONWARNING}; }

std::string pathBelowD(std::size_t belowRoot) {
  return "D:\\" + std::string(belowRoot - 4, 'a') + ".gho";
}

void makeImage(const std::string& path) {
  forceDirectories(path.substr(0, path.rfind('\\')));
  writeFile(path, "image");
}
void removeBootIni() {
  SetFileAttributesA("C:\\boot.ini", 0);
  DeleteFileA("C:\\boot.ini");
}
void standInBootImage() { SetEnvironmentVariableA(kSimulatedMachineVariable, nullptr); }

TEST_F(RunAndOfferAgree, OnEveryRowOfTheRules) {
  const std::string kSymbols =
      "Ghost 是DOS下运行的可执行程序，目录和文件名中不能含有空格或 % , ; = 等符号！";
  const struct {
    bool restore;
    std::string path;
    std::function<void()> prepare;
    Shown first;  // the run's first message: its refusal, or its question
    bool accepted;
  } rows[] = {
      // Backups: the typed path and the offer's recorded one alike.
      {false, "D:\\Ghost\\SysBak.gho", [] {}, kBackupQuestion, true},
      {false, "f:\\bak\\xp.GHO", [] {}, kBackupQuestion, true},
      {false, pathBelowD(44), [] {}, kBackupQuestion, true},
      {false, pathBelowD(45), [] {}, warning(imagePathTooLong()), false},
      {false,
       "D:SysBak.gho",
       [] {},
       {"输入的路径不正确，请检查是否填写错误！", "错误", MB_ICONWARNING},
       false},
      {false,
       "\\\\server\\share\\SysBak.gho",
       [] {},
       {"输入的路径不正确，请检查是否填写错误！", "错误", MB_ICONWARNING},
       false},
      {false,
       "D:\\备份\\SysBak.gho",
       [] {},
       {"Ghost 是DOS下运行的可执行程序，不支持中文目录和中文文件名！", "文字不能为中文",
        MB_ICONWARNING},
       false},
      {false,
       "D:\\my ghost\\SysBak.gho",
       [] {},
       {kSymbols, "路径不能含特殊符号", MB_ICONWARNING},
       false},
      {false,
       "D:\\100%\\SysBak.gho",
       [] {},
       {kSymbols, "路径不能含特殊符号", MB_ICONWARNING},
       false},
      {false, "D:\\Ghost\\Dir.gho", [] { forceDirectories("D:\\Ghost\\Dir.gho"); },
       warning(imageIsFolder("D:\\Ghost\\Dir.gho", "备份系统")), false},
      {false, "D:\\New\\NUL.gho", [] {}, warning(imageNamesDosDevice("NUL.gho", "备份系统")),
       false},
      {false, "D:\\New\\com1.gho", [] {}, warning(imageNamesDosDevice("com1.gho", "备份系统")),
       false},
      {false, "D:\\New\\Clock$.gho", [] {}, warning(imageNamesDosDevice("Clock$.gho", "备份系统")),
       false},
      // Names DOS reads otherwise than Windows, judged on the path as typed:
      // ".gho" appended would make the last two look sound.
      {false, "D:\\AUX\\SysBak.gho", [] {}, warning(folderNamesDosDevice("AUX", "备份系统")),
       false},
      {false, "D:\\Ghost\\..\\SysBak.gho", [] {}, warning(pathHasDotFolder("..", "备份系统")),
       false},
      {false, "D:\\Ghost\\.gho", [] {}, warning(imageFileNameEmpty("备份系统")), false},
      {false, "D:\\Ghost\\", [] {}, warning(imageFileNameEmpty("备份系统")), false},
      {false, "D:\\Ghost\\SysBak.gho.", [] {},
       warning(nameEndsInDotOrBlank("SysBak.gho.", "备份系统")), false},
      {false,
       "E:\\Ghost\\SysBak.gho",
       [] {},
       {"提示：系统镜像只能备份到硬盘驱动器！", "E: 是光盘驱动器", MB_ICONINFORMATION},
       false},
      {false,
       "G:\\Ghost\\SysBak.gho",
       [] {},
       {"提示：系统镜像只能备份到硬盘驱动器！", "G: 是可移动磁盘驱动器", MB_ICONINFORMATION},
       false},
      {false,
       "H:\\Ghost\\SysBak.gho",
       [] {},
       {"提示：系统镜像只能备份到硬盘驱动器！", "H: 是内存磁盘驱动器", MB_ICONINFORMATION},
       false},
      {false,
       "C:\\Ghost\\SysBak.gho",
       [] {},
       {"系统镜像文件不能备份在C:盘", "提示", MB_TOPMOST | MB_ICONERROR},
       false},
      {false, "c:\\Ghost\\SysBak.gho", [] {}, warning(imageNotOnImagingDrive("备份系统")), false},
      // The backup's script finds its image by the path below the root.
      {false, "D:\\Ghost\\SysBak.gho", [] { makeImage("F:\\Ghost\\SysBak.gho"); },
       warning(samePathOnAnotherDrive("F:\\Ghost\\SysBak.gho", "备份系统")), false},
      // Wine gives Z: (the host's root) no number, and the CD-ROM at E:
      // lies between: the letter count cannot be trusted.
      {false, "Z:\\pellucor-absent\\xp.gho", [] {},
       warning(letterCountUntrusted("Z:", "E:", "备份系统")), false},
      {false, "D:\\New\\SysBak.gho", removeBootIni, warning(noBootIni("C:\\boot.ini", "备份系统")),
       false},
      {false, "D:\\New\\SysBak.gho", standInBootImage, warning(incompleteBootImage("备份系统")),
       false},
      // Restores from a hard disk.
      {true, "D:\\Ghost\\SysBak.gho", [] { makeImage("D:\\Ghost\\SysBak.gho"); }, kRestoreQuestion,
       true},
      {true,
       "D:\\Ghost\\Missing.gho",
       [] {},
       {"没有找到文件，请确定文件名是否正确或该文件是否存在？", "还原系统", MB_ICONWARNING},
       false},
      {true, "D:\\Ghost\\Dir.gho", [] { forceDirectories("D:\\Ghost\\Dir.gho"); },
       warning(imageIsFolder("D:\\Ghost\\Dir.gho", "还原系统")), false},
      {true, "D:\\Ghost\\..\\Ghost\\SysBak.gho", [] { makeImage("D:\\Ghost\\SysBak.gho"); },
       warning(pathHasDotFolder("..", "还原系统")), false},
      // Only a backup's script finds its image by the path below the root:
      // the restore and the offer take an image whose path F: holds too.
      {true, "D:\\Ghost\\SysBak.gho",
       [] {
         makeImage("D:\\Ghost\\SysBak.gho");
         makeImage("F:\\Ghost\\SysBak.gho");
       },
       kRestoreQuestion, true},
      {true,
       "D:\\My Ghost\\SysBak.gho",
       [] { makeImage("D:\\My Ghost\\SysBak.gho"); },
       {kSymbols, "路径不能含特殊符号", MB_ICONWARNING},
       false},
      {true, "D:\\" + std::string(61, 'a') + ".gho",
       [] { makeImage("D:\\" + std::string(61, 'a') + ".gho"); }, warning(imagePathTooLong()),
       false},
      {true, "D:\\Ghost\\SysBak.gho",
       [] {
         makeImage("D:\\Ghost\\SysBak.gho");
         removeBootIni();
       },
       warning(noBootIni("C:\\boot.ini", "还原系统")), false},
      // Restores from the CD: the copy's destination is what the scripts
      // name, so the source is not held to the symbol check; the machine
      // must still start the boot image.
      {true, "E:\\Ghost\\SysBak.gho", [] { makeImage("E:\\Ghost\\SysBak.gho"); }, kCopyQuestion,
       true},
      {true, "E:\\my backup.gho", [] { makeImage("E:\\my backup.gho"); }, kCopyQuestion, true},
      {true, "E:\\Ghost\\SysBak.gho",
       [] {
         makeImage("E:\\Ghost\\SysBak.gho");
         removeBootIni();
       },
       warning(noBootIni("C:\\boot.ini", "还原系统")), false},
      {true, "E:\\Ghost\\SysBak.gho",
       [] {
         makeImage("E:\\Ghost\\SysBak.gho");
         standInBootImage();
       },
       warning(incompleteBootImage("还原系统")), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE((row.restore ? "restore " : "backup ") + row.path);
    SetUp();
    row.prepare();
    std::map<char, DriveSnapshot> before;
    for (const char drive : {'C', 'D', 'E', 'F'}) before[drive] = snapshotDrive(drive);

    if (row.restore && GetDriveTypeA(row.path.substr(0, 3).c_str()) == DRIVE_FIXED) {
      // The offer asks silently.
      EXPECT_EQ(t.form.wouldOfferMenuFor(row.path), row.accepted);
      EXPECT_TRUE(t.view.messages.empty());
      EXPECT_EQ(readLastImage(), kRecordedBefore);
    }

    if (row.restore) {
      restoreFrom(row.path);
      t.form.OpName = kRestoreName;
    } else {
      backupTo(row.path);
    }
    answer({IDCANCEL});
    t.form.RunClick();
    ASSERT_EQ(t.view.messages.size(), 1u) << ::testing::PrintToString(shownTexts());
    EXPECT_EQ(t.view.messages[0].text, row.first.text);
    EXPECT_EQ(t.view.messages[0].caption, row.first.caption);
    EXPECT_EQ(t.view.messages[0].style, row.first.style);
    EXPECT_EQ(t.view.timeoutDialogShown, 0);
    EXPECT_TRUE(t.view.fileOperations.empty());
    if (!row.accepted) {
      for (const char drive : {'C', 'D', 'E', 'F'}) {
        EXPECT_EQ(snapshotDrive(drive), before[drive]) << drive << ":";
      }
    }
    EXPECT_FALSE(pathExists("C:\\ghost"));
    EXPECT_EQ(readLastImage(), kRecordedBefore);
    SetEnvironmentVariableA(kSimulatedMachineVariable, "1");
  }
}

}  // namespace
}  // namespace pellucor::test
