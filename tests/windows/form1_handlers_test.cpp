// The main window's banner and quit handlers, driven through the test double
// of the window: each does its one thing and leaves the rest as it was. (The
// radio buttons and dropped files are worked through the real window in
// tests/gui; the browser is not started there, so the banner is tried here.)
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/windows/fake_form1_view.h"

namespace pellucor::test {
namespace {

using ShellCall = std::pair<std::string, std::string>;  // program, parameters

TEST(SmallHandlers, BannerOpensTheMakersSiteInTheBrowserAndEscClosesTheWindow) {
  const struct {
    const char* name;
    void (TForm1::*handler)();
    std::vector<ShellCall> shellOpened;
    bool closed;
  } cases[] = {
      {"Image1Click", &TForm1::Image1Click, {{"IEXPLORE.EXE", "http://www.corvanta.com/"}}, false},
      {"EscClick", &TForm1::EscClick, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FormUnderTest t;
    const FakeForm1View before = t.view;
    (t.form.*c.handler)();
    EXPECT_EQ(t.view.shellOpened, c.shellOpened);
    EXPECT_EQ(t.view.closed, c.closed);
    // Nothing asked, nothing else changed.
    EXPECT_TRUE(t.view.messages.empty());
    EXPECT_EQ(t.view.timeoutDialogShown, 0);
    EXPECT_TRUE(t.view.openDialogRequests.empty());
    EXPECT_TRUE(t.view.saveDialogRequests.empty());
    EXPECT_TRUE(t.view.fileOperations.empty());
    EXPECT_TRUE(t.view.startedHidden.empty());
    EXPECT_EQ(t.view.edit, before.edit);
    EXPECT_EQ(t.view.backupChecked, before.backupChecked);
    EXPECT_EQ(t.view.label1, before.label1);
    EXPECT_EQ(t.view.runCaption, before.runCaption);
    EXPECT_EQ(t.view.cansleCaption, before.cansleCaption);
    EXPECT_EQ(t.view.cansleVisible, before.cansleVisible);
    EXPECT_EQ(t.form.OpName, kBackupName);
  }
}

}  // namespace
}  // namespace pellucor::test
