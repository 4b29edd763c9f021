// Writes the batch files of the imaging command lines onto the system drive:
// "\ghost\Restore.bat" for the restore menu and "\ghost\ghost.bat" for the
// operation staged now. Failures of the file steps raise PlatformError with
// the system's wording and leave the file as far as it was written.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/unique_handle.h"
#include "staging/partition_numbering.h"
#include "staging/pending_operation.h"
#include "staging/staging_layout.h"

namespace pellucor {

// Where the writers found the image; the main window keeps it in fields of
// its own.
struct DriveScanState {
  std::string& driveRoot;     // "E:\", the image's drive
  std::int32_t& driveType;    // GetDriveTypeA of driveRoot
  std::int32_t& partitionNo;  // the imaging tool's number for its partition
};

// The partition the scripts name for the image, by the rules of
// partition_numbering.h, with the state set where one is found; nothing
// when the rules find none: the scripts then hold no imaging command.
std::optional<std::int32_t> locateImage(const std::string& imagePath, const StagingLayout& layout,
                                        const DriveFacts& facts, const DriveScanState& state);

// A batch file being written. Opening clears an existing file's attributes,
// creates it empty (create-always, no sharing, normal attributes), opens it
// for writing from its start and writes the header line. Lines go out as
// raw code page 936 bytes.
class BatchFile {
 public:
  explicit BatchFile(const std::string& path);
  BatchFile(const BatchFile&) = delete;
  BatchFile& operator=(const BatchFile&) = delete;
  // An error is already on its way when the file is still open here.
  ~BatchFile() = default;

  void writeCommandLine(const std::string& line);
  void close();

 private:
  UniqueFileHandle file_;
};

// "\ghost\Restore.bat" for the image path, creating "\ghost" when missing.
// `stagingId` ties the script to the record the boot-time side writes when
// its imaging tool fails.
void writeRestoreMenuScript(const StagingLayout& layout, const std::string& imagePath,
                            const std::string& stagingId, const DriveFacts& facts,
                            const DriveScanState& scan);

// "\ghost\ghost.bat" for the image path and mode ("\ghost" must exist).
// On a match it relabels the undo button through `setUndoCaption`; a
// backup then records the image path in the registry once the file is
// closed.
enum class ImagingMode { Backup, Restore };
void writeOneTimeScript(const StagingLayout& layout, const std::string& imagePath, ImagingMode mode,
                        const std::string& stagingId, const DriveFacts& facts,
                        const DriveScanState& scan,
                        const std::function<void(const std::string&)>& setUndoCaption);

}  // namespace pellucor
