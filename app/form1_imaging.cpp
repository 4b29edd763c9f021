// The main window's part in writing the imaging batch files: it hands over
// the image path and mode it is given, with its scan fields, relabels
// Cansle, and keeps the files uncompressed on a system drive that
// compresses files.
#include "app/form1.h"
#include "platform/platform_error.h"
#include "staging/imaging_scripts.h"
#include "staging/staged_compression.h"
#include "staging/system_facts.h"

namespace pellucor {

void TForm1::hf(const std::string& imagePath) {
  namingFileOnError(layout().restoreBat(), [this, &imagePath] {
    writeRestoreMenuScript(layout(), imagePath, StagingId, SystemDriveFacts(),
                           {DriveRoot, ScanDriveType, PartitionNo});
  });
  keepStagedFileUncompressed(layout(), layout().restoreBat());
}

void TForm1::WriteGhostBat(const std::string& imagePath, ImagingMode mode) {
  namingFileOnError(layout().ghostBat(), [this, &imagePath, mode] {
    writeOneTimeScript(layout(), imagePath, mode, StagingId, SystemDriveFacts(),
                       {DriveRoot, ScanDriveType, PartitionNo},
                       [this](const std::string& caption) { view_.setCansleCaption(caption); });
  });
  keepStagedFileUncompressed(layout(), layout().ghostBat());
}

}  // namespace pellucor
