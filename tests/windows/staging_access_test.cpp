// The access steps in a run on the Wine test machine. Wine keeps no access
// lists: it maps a list to Unix modes and reports the modes back, so a
// folder given Everyone full control reads as open to everyone, which is
// what the run must take over or ask about.
#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/access_messages.h"
#include "tests/windows/open_to_everyone.h"
#include "tests/windows/run_fixture.h"

namespace pellucor::test {
namespace {

class StagingAccess : public RunTest {};

TEST_F(StagingAccess, AGhostOpenToEveryoneIsTakenOverAndNamedOnceThenTheBackupStaged) {
  CreateDirectoryA("C:\\ghost", nullptr);
  openToEveryone("C:\\ghost");
  backupTo("D:\\Ghost\\SysBak.gho");
  timeoutAnswered("5");
  answer({IDOK, IDOK, IDCANCEL});
  t.form.RunClick();

  ASSERT_EQ(t.view.messages.size(), 3u) << ::testing::PrintToString(shownTexts());
  const RunMessage told = stagedItemsTakenOver({"C:\\ghost"});
  EXPECT_EQ(t.view.messages[1].text, told.text);
  EXPECT_EQ(t.view.messages[1].caption, "已接管文件");
  EXPECT_EQ(t.view.messages[1].style, static_cast<unsigned>(MB_ICONINFORMATION));
  EXPECT_EQ(t.view.messages[2].text, restartQuestion("备份系统"));
  expectBackupStaged(newImageBackupScript(2, "D:\\Ghost\\SysBak.gho"),
                     loadScript(2, "D:\\Ghost\\SysBak.gho"), "D:\\Ghost\\SysBak.gho",
                     xpBootIniWith("5", kXpDefault, "\"还原系统\""));

  // Taken over, it is the program's own: the next staging says nothing.
  t.view.messages.clear();
  answer({IDOK, IDYES, IDCANCEL});
  t.form.RunClick();
  for (const auto& message : t.view.messages) EXPECT_NE(message.caption, "已接管文件");
}

TEST_F(StagingAccess, ARestoreOfAnImageOthersCouldHaveReplacedAsksFirst) {
  const struct {
    const char* name;
    std::initializer_list<int> answers;
    bool staged;
  } cases[] = {{"No stages nothing", {IDOK, IDNO}, false},
               {"Yes stages the restore", {IDOK, IDYES, IDCANCEL}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    CreateDirectoryA("D:\\Open", nullptr);
    writeFile("D:\\Open\\SysBak.gho", "image");
    openToEveryone("D:\\Open");
    restoreFrom("D:\\Open\\SysBak.gho");
    answer(c.answers);
    t.form.RunClick();

    ASSERT_GE(t.view.messages.size(), 2u);
    EXPECT_EQ(t.view.messages[0].text, "您确定要执行还原系统吗？");
    const RunMessage question =
        imageOpenToOthersQuestion("D:\\Open\\SysBak.gho", "仍然要用它还原系统吗？", "还原系统");
    EXPECT_EQ(t.view.messages[1].text, question.text);
    EXPECT_EQ(t.view.messages[1].caption, "还原系统");
    EXPECT_EQ(t.view.messages[1].style,
              static_cast<unsigned>(MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2));
    if (c.staged) {
      expectRestoreStaged(oneTimeRestoreScript(2, "D:\\Open\\SysBak.gho"));
    } else {
      EXPECT_EQ(t.view.messages.size(), 2u);
      expectNothingStaged();
    }
  }
}

TEST_F(StagingAccess, ARestoreOfAnImageInAClosedFolderAsksNothingMore) {
  CreateDirectoryA("D:\\Ghost", nullptr);
  writeFile("D:\\Ghost\\SysBak.gho", "image");
  restoreFrom("D:\\Ghost\\SysBak.gho");
  answer({IDOK, IDCANCEL});
  t.form.RunClick();
  ASSERT_EQ(t.view.messages.size(), 2u);
  EXPECT_EQ(t.view.messages[1].text, restartQuestion("还原系统"));
}

}  // namespace
}  // namespace pellucor::test
