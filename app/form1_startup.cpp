// FormCreate: the start-up check, run once before the main window is first
// shown. It finds the system drive, the last backup image and a pending
// operation, and may offer to add the restore menu for that image.
#include "app/form1.h"
#include "app/staging_access_steps.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "staging/boot_ini.h"
#include "staging/imaging_scripts.h"
#include "staging/registry_record.h"
#include "staging/run_record.h"

namespace pellucor {
namespace {

constexpr const char* kSuggestedImagePath = "D:\\Ghost\\SysBak.gho";

}  // namespace

void TForm1::FormCreate() {
  // Drop registration is the window's part: it owns the HWND.
  OpName = view_.isBackupChecked() ? view_.backupCaption() : view_.restoreCaption();
  SysDrive = systemDriveFromHomeDrive();
  const StagingLayout files = layout();

  checkLastBackup();
  LastImage = readLastImage();
  // The last backup's image is the likeliest thing to restore from.
  if (fileExists(LastImage)) view_.checkRestore();

  if (fileExists(files.bootChk())) showUndoForPendingOperation();

  if (LastImage.empty()) {
    view_.setEditText(kSuggestedImagePath);
    return;
  }
  view_.setEditText(LastImage);
  // The restore menu is there already, or a restore is pending.
  if (readBootEntry(files.bootIni()) == kRestoreName) return;
  // Restore.bat gets the recorded path as a run would write it; a path a
  // run would refuse makes a menu entry that cannot work.
  // And only for an image that is there: a menu for a missing one can only
  // fail.
  if (!fileExists(LastImage) || !wouldOfferMenuFor(LastImage)) return;
  if (!imageTrustedOrGoAhead(view_, LastImage, "仍然要把它添加到启动菜单吗？",
                             "添加启动还原菜单")) {
    return;
  }

  if (view_.messageBox("本程序检查到" + LastImage +
                           "备份镜像，您是否将它添加到系统启动菜单以便在系统时选择恢复？",
                       "添加启动还原菜单", MB_ICONWARNING | MB_OKCANCEL) != IDOK) {
    return;
  }
  view_.showTimeoutDialog(MenuTimeout, MenuConfirmed);
  if (!MenuConfirmed) return;

  if (!takeOverBeforeStaging(view_, files, {}, "启动菜单中不会添加“还原系统”")) return;
  // The menu's own staging: a record of a restore from it that fails
  // carries this id.
  StagingId = stagingIdFrom(currentFileTime());
  hf(LastImage);
  GFiles();
  protectStagedFilesOf(files);
  addRestoreEntryToBootIni(files, MenuTimeout);
}

}  // namespace pellucor
