#include "staging/pending_operation.h"

#include "platform/ascii_case.h"
#include "staging/imaging_script_text.h"
#include "staging/staging_layout.h"

namespace pellucor {

std::string pendingOperationName(const std::string& ghostBatBytes, const std::string& bootEntry) {
  // Upper-cased, the line and the modes alike: a batch file is matched
  // without regard to case, as DOS reads it.
  const std::string imaging = imagingLineOf(ghostBatBytes);
  if (imaging.find(upperAscii(kDumpMode)) != std::string::npos) return kBackupName;
  if (imaging.find(upperAscii(kLoadMode)) != std::string::npos) return kRestoreName;
  return bootEntry == kBackupName ? kBackupName : kRestoreName;
}

std::string undoCaptionFor(const std::string& pendingOperationName) {
  return pendingOperationName == kBackupName ? kUndoBackupCaption : kUndoRestoreCaption;
}

}  // namespace pellucor
