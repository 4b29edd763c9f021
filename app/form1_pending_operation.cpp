// The undo button named after the operation a pending staging runs at the
// next start: one rule for the start-up check, a stopped staging and the
// undo's messages.
#include "app/form1.h"
#include "platform/file_system.h"
#include "staging/boot_ini.h"
#include "staging/pending_operation.h"

namespace pellucor {

std::string TForm1::pendingOperationOnDisk() const {
  const StagingLayout files = layout();
  return pendingOperationName(readFileOrNothing(files.ghostBat()), readBootEntry(files.bootIni()));
}

void TForm1::showUndoForPendingOperation() {
  if (!fileExists(layout().bootChk())) {
    view_.setCansleVisible(false);
    return;
  }
  BootEntry = pendingOperationOnDisk();
  UndoCaption = undoCaptionFor(BootEntry);
  view_.setCansleCaption(UndoCaption);
  view_.setCansleVisible(true);
}

}  // namespace pellucor
