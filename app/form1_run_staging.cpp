// The common staging sequence of a run: the saved copies of boot.ini and of
// the restore menu's target, the payloads and the one-time script, all
// written and checked before boot.ini is armed; then the offer to restart
// at once. A staging that stops before boot.ini is armed puts back what it
// changed, so the next start does what it would have done without it.
#include <windows.h>

#include "app/run_operation.h"
#include "app/staging_access_steps.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "platform/system_directory.h"
#include "staging/boot_ini.h"
#include "staging/image_files.h"
#include "staging/imaging_scripts.h"
#include "staging/menu_target.h"
#include "staging/restart_choice.h"
#include "staging/run_record.h"
#include "staging/staged_fallbacks.h"
#include "staging/staging_rollback.h"

namespace pellucor {
namespace {

// Everything the next start needs for the operation, in the order the
// staging writes it; the first that is missing or empty, if any.
std::optional<std::string> firstMissingStagedFile(const StagingLayout& layout, bool backup) {
  std::vector<std::string> needed = {layout.avldr(),    layout.avlgo(),   layout.ghostImg(),
                                     layout.ghostExe(), layout.bootChk(), layout.bootBak(),
                                     layout.bootPrev(), layout.ghostBat()};
  if (backup) {
    needed.push_back(layout.restoreBat());
    needed.push_back(layout.bootErr());
  }
  for (const auto& path : needed) {
    const auto size = fileSize(path);
    if (!size || *size == 0) return path;
  }
  return std::nullopt;
}

}  // namespace

void RunOperation::stage(const CheckedImage& image) {
  const StagingLayout layout = form_.layout();
  if (image.mode == ImagingMode::Restore &&
      !imageTrustedOrGoAhead(view_, image.path, "仍然要用它还原系统吗？", form_.OpName)) {
    return;
  }
  const std::string pendingEntry =
      fileExists(layout.bootChk()) ? readBootEntry(layout.bootIni()) : std::string();
  StagingRollback rollback;
  std::string error;
  bool staged = false;
  try {
    staged = stageFiles(image, rollback);
  } catch (const PlatformError& e) {
    error = e.what();
  } catch (...) {
    static_cast<void>(rollback.putBack());
    form_.showUndoForPendingOperation();
    throw;
  }
  if (!staged) {
    const auto notPutBack = rollback.putBack();
    // The undo button shows exactly when an operation is pending, named
    // after the one the next start runs: after a staging that stopped,
    // that is whatever was pending before it.
    form_.showUndoForPendingOperation();
    // A refusal inside the sequence has said what it found.
    if (!error.empty()) warn(stagingStopped(error, form_.OpName, pendingEntry, notPutBack));
    return;
  }
  view_.setCansleVisible(true);
  if (view_.messageBox("处理完成！您是否现在重启计算机进行" + form_.OpName + "？", form_.OpName,
                       MB_TOPMOST | MB_ICONQUESTION | MB_OKCANCEL) == IDOK) {
    // By its full path: a shutdown.exe elsewhere on the search path must not
    // stand in for the system's own.
    const RestartOutcome restart = restartTheComputer(
        [this] {
          return view_.runHidden(systemDirectory() + "\\shutdown.exe", "ShutDown.exe -r -t 0");
        },
        [this] { return view_.restartWindows(); });
    if (restart == RestartOutcome::NotRestarted) warn(restartFailed(form_.OpName));
  }
}

bool RunOperation::stageFiles(const CheckedImage& image, StagingRollback& rollback) {
  const bool backup = image.mode == ImagingMode::Backup;
  const StagingLayout layout = form_.layout();
  rollback.rememberFolder(layout.ghostDir());
  for (const auto& payload :
       {layout.avldr(), layout.avlgo(), layout.ghostImg(), layout.ghostExe()}) {
    rollback.rememberCreated(payload);
  }
  for (const auto& file :
       {layout.bootIni(), layout.bootChk(), layout.bootBak(), layout.restoreBat(),
        layout.ghostBat(), layout.menuTarget(), layout.restoreChk(), layout.bootPrev(),
        layout.bootErr(), layout.restoreErr()}) {
    rollback.rememberFile(file);
  }
  rollback.rememberLastImage();
  rollback.keepCreatedWhileNamedIn(layout.bootIni());
  if (backup) {
    for (const auto& file : imageAndSpanFiles(image.path)) rollback.rememberAttributes(file);
  }

  // Before a byte is written; makes "\ghost" when it is missing.
  if (!takeOverBeforeStaging(view_, layout,
                             backup ? std::vector{image.path} : std::vector<std::string>{},
                             "下次启动时不会执行" + form_.OpName)) {
    return false;
  }
  if (!discardLeftoverPostBackupCopy(layout)) {
    warn(leftoverCopyStays(layout.bootBak(), form_.OpName));
    return false;
  }
  form_.StagingId = stagingIdFrom(currentFileTime());
  saveMenuTarget(layout, image.path, form_.StagingId);
  if (backup) {
    // The user has agreed to replace it: a read-only, hidden or system
    // image would stop the dump, and the boot-time side cannot unlock it
    // on a drive only the file-system driver serves.
    unlockImageForDump(layout, image.path);
    if (!makePostBackupCopy(layout, form_.MenuTimeout)) {
      warn(savedCopyMissing(layout.bootBak(), form_.OpName));
      return false;
    }
    form_.hf(image.path);
  }
  form_.GFiles();
  if (!makePreOperationCopy(layout)) {
    warn(savedCopyMissing(layout.bootChk(), form_.OpName));
    return false;
  }
  if (!backup && !makePreRestoreCopy(layout)) {
    warn(savedCopyMissing(layout.bootBak(), form_.OpName));
    return false;
  }
  recordMenuKeptOnFailure(layout, stageFallbacks(layout, backup));
  form_.WriteGhostBat(image.path, image.mode);
  if (const auto missing = firstMissingStagedFile(layout, backup)) {
    throw PlatformError("找不到" + *missing);
  }
  protectStagedFilesOf(layout);
  // Last: from here on the next start runs the operation.
  form_.WriteToIni(image.mode);
  setAttributes(layout.ghostDir(), kAttrHidden);
  return true;
}

}  // namespace pellucor
