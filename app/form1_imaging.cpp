// The main window's part in writing the imaging batch files: it hands over
// the path field, the mode and its scan fields, relabels Cansle, and keeps
// the files uncompressed on a system drive that compresses files.
#include "app/form1.h"
#include "platform/platform_error.h"
#include "staging/imaging_scripts.h"
#include "staging/staged_compression.h"
#include "staging/system_facts.h"

namespace pellucor {

void TForm1::hf() {
  namingFileOnError(layout().restoreBat(), [this] {
    writeRestoreMenuScript(layout(), view_.editText(), StagingId, SystemDriveFacts(),
                           {DriveRoot, ScanDriveType, PartitionNo});
  });
  keepStagedFileUncompressed(layout(), layout().restoreBat());
}

void TForm1::WriteGhostBat() {
  const ImagingMode mode = view_.isRestoreChecked() ? ImagingMode::Restore : ImagingMode::Backup;
  namingFileOnError(layout().ghostBat(), [this, mode] {
    writeOneTimeScript(layout(), view_.editText(), mode, StagingId, SystemDriveFacts(),
                       {DriveRoot, ScanDriveType, PartitionNo},
                       [this](const std::string& caption) { view_.setCansleCaption(caption); });
  });
  keepStagedFileUncompressed(layout(), layout().ghostBat());
}

}  // namespace pellucor
