#include "staging/pending_operation.h"

#include "staging/imaging_script_text.h"
#include "staging/staging_layout.h"

namespace pellucor {
namespace {

// The imaging tool's modes as the command lines of imaging_script_text
// give them; a batch file is matched without regard to case, as DOS reads it.
constexpr const char* kDumpMode = "MODE=PDUMP";
constexpr const char* kLoadMode = "MODE=PLOAD";

}  // namespace

std::string pendingOperationName(const std::string& ghostBatBytes, const std::string& bootEntry) {
  const std::string imaging = imagingLineOf(ghostBatBytes);  // upper-cased
  if (imaging.find(kDumpMode) != std::string::npos) return kBackupName;
  if (imaging.find(kLoadMode) != std::string::npos) return kRestoreName;
  return bootEntry == kBackupName ? kBackupName : kRestoreName;
}

std::string undoCaptionFor(const std::string& pendingOperationName) {
  return pendingOperationName == kBackupName ? kUndoBackupCaption : kUndoRestoreCaption;
}

}  // namespace pellucor
