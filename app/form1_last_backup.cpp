// At start: what the boot-time side recorded about the imaging run of the
// last start. Only that side knows whether the imaging tool completed; it
// has already put the restore menu right, and the program reports from its
// record alone. A record of another staging (a C: restored from an image
// holds the saved target of the staging that made it) says nothing here.
#include <windows.h>

#include "app/form1.h"
#include "app/last_backup_messages.h"
#include "platform/file_system.h"
#include "staging/menu_target.h"
#include "staging/registry_record.h"
#include "staging/run_record.h"
#include "staging/staged_fallbacks.h"

namespace pellucor {
namespace {

// Once nothing is pending, what was kept for it has served its purpose.
void discardWhatWasKeptForTheOperation(const StagingLayout& layout) {
  discardMenuTarget(layout);
  discardFallbacks(layout);
}

// A failed backup's menu is the one of before, or none: the registry record
// follows it, so the start-up offer never names the image that failed.
MenuAfterFailedBackup giveTheRecordBackToTheMenu(const MenuTarget& target) {
  if (target.menuKeptOnFailure) {
    if (target.previousImage.empty()) {
      forgetLastImage();
    } else {
      writeLastImage(target.previousImage);
    }
    return MenuAfterFailedBackup::EarlierImage;
  }
  forgetLastImage();
  return target.hadRestoreScript ? MenuAfterFailedBackup::ImageOverwritten
                                 : MenuAfterFailedBackup::NoMenu;
}

}  // namespace

void TForm1::checkLastBackup() {
  const StagingLayout files = layout();
  // Still pending: nothing has run yet, and the saved target is the undo's.
  const bool pending = fileExists(files.bootChk());
  const auto record = readRunRecord(files);
  const auto target = pending ? std::nullopt : readMenuTarget(files);
  if (!pending) discardWhatWasKeptForTheOperation(files);
  if (!record) return;
  discardRunRecord(files);
  if (!record->failed) return;

  if (record->operation == RecordedOperation::Menu) {
    const RunMessage told = menuRestoreFailed(readLastImage());
    view_.messageBox(told.text, told.caption, MB_ICONWARNING);
    return;
  }
  if (!target || target->stagingId.empty() || target->stagingId != record->stagingId) return;
  if (record->operation == RecordedOperation::Backup) {
    const MenuAfterFailedBackup menu = giveTheRecordBackToTheMenu(*target);
    const RunMessage told = stagedBackupFailed(target->stagedImage, menu, target->previousImage);
    view_.messageBox(told.text, told.caption, MB_ICONWARNING);
  } else if (record->operation == RecordedOperation::Restore) {
    const RunMessage told = stagedRestoreFailed(target->stagedImage);
    view_.messageBox(told.text, told.caption, MB_ICONWARNING);
  }
}

}  // namespace pellucor
