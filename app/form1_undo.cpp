// CansleClick: undoes a staged operation that has not run yet.
//
// boot.ini is always put back before anything it could start is deleted,
// and nothing is deleted unless that worked: a boot.ini whose default entry
// starts a deleted C:\Avldr.bin with timeout 0 leaves a machine that cannot
// start Windows at all, while a pending operation that stays pending only
// runs at the next start as the user first asked.
#include <shlobj.h>

#include "app/error_text.h"
#include "app/form1.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "platform/shell_path_list.h"
#include "staging/boot_ini.h"
#include "staging/menu_target.h"
#include "staging/staged_fallbacks.h"

namespace pellucor {
namespace {

constexpr const char* kUndoBoxCaption = "撤消操作";

// Moves ghost\boot.chk back over boot.ini. When the move is refused (the
// file held open, access denied), boot.ini keeps its attributes and stays
// as the staging left it.
bool putBootIniBack(const StagingLayout& layout) {
  return moveOverLocked(layout.bootChk(), layout.bootIni());
}

}  // namespace

void TForm1::CansleClick() {
  const StagingLayout files = layout();
  // Every message names the operation the button names.
  BootEntry = pendingOperationOnDisk();

  // Without the saved copy there is nothing to put back, and deleting the
  // loaders would leave boot.ini starting files that are gone.
  if (!fileExists(files.bootChk())) {
    view_.messageBox("找不到" + files.bootChk() + "（保存的原启动菜单），无法撤消“" + BootEntry +
                         "”操作，没有更改任何文件。",
                     kUndoBoxCaption, MB_ICONWARNING);
    return;
  }

  if (view_.messageBox("您确定要撤消“ " + BootEntry + "”操作吗？", kUndoBoxCaption,
                       MB_ICONQUESTION | MB_OKCANCEL) != IDOK) {
    return;
  }

  // The image the restore menu named before the pending operation: the
  // saved target where the staging kept one, else the last record read.
  const auto target = readMenuTarget(files);
  const std::string menuImage = target ? target->previousImage : LastImage;
  const bool restoreMenuBefore = readBootEntry(files.bootChk()) == kRestoreName;
  const bool keepRestoreMenu = restoreMenuBefore && fileExists(menuImage);

  if (!putBootIniBack(files)) {
    view_.messageBox("无法用" + files.bootChk() + "替换" + files.bootIni() + "，“" + BootEntry +
                         "”操作没有撤消，没有删除任何文件，下次启动时仍将执行该操作。",
                     kUndoBoxCaption, MB_ICONWARNING);
    return;
  }

  // An image the undone backup unlocked for its dump is locked again.
  relockImage(files);
  // boot.ini of before is back: what the boot-time side would have put in
  // place instead has no use left.
  discardFallbacks(files);

  // The menu's script and the registry record go back to the image the
  // menu restored before, or the menu would restore the undone backup's.
  std::string targetError;
  if (target) {
    try {
      putMenuTargetBack(files, *target);
      LastImage = target->previousImage;
    } catch (const PlatformError& e) {
      targetError = e.what();
    }
  }

  if (keepRestoreMenu) {
    // The restore menu boot.ini lists again keeps its loaders and script.
    deleteFile(files.ghostBat());
    deleteFile(files.bootBak());
    if (targetError.empty()) discardMenuTarget(files);
    setAttributes(files.bootIni(), kAttrLocked);
    view_.setCansleVisible(false);
    if (!targetError.empty()) warnMenuTargetStays(targetError);
    return;
  }

  // The loaders go, so no entry may be left that starts them.
  removeBootEntry(files.bootIni());
  setAttributes(files.bootIni(), kAttrLocked);

  deleteFile(files.avldr());
  deleteFile(files.avlgo());
  deleteFile(files.ghostImg());

  const std::vector<char> from = shellPathList(files.ghostDirForRemoval());
  SHFILEOPSTRUCTA remove{};
  remove.wFunc = FO_DELETE;
  remove.pFrom = from.data();
  remove.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI;
  view_.shellFileOperation(remove, false);
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSH, nullptr, nullptr);

  view_.setCansleVisible(false);
  view_.messageBox("撤消“" + BootEntry + "”操作完成", "撤消完成", MB_OK);
  if (!targetError.empty()) warnMenuTargetStays(targetError);
}

void TForm1::warnMenuTargetStays(const std::string& error) {
  view_.messageBox(
      "“" + BootEntry + "”操作已撤消，但还原菜单的镜像记录无法恢复原样：" +
          withoutClosingStop(error) +
          "。\n\n启动菜单的“还原系统”可能会还原刚才撤消的备份所指定的镜像，请重新备份系统后再使用它。",
      kUndoBoxCaption, MB_ICONWARNING);
}

}  // namespace pellucor
