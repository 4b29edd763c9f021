#include "staging/imaging_scripts.h"

#include <windows.h>

#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "platform/platform_error.h"
#include "staging/imaging_script_text.h"
#include "staging/registry_record.h"

namespace pellucor {

std::optional<std::int32_t> locateImage(const std::string& imagePath, const StagingLayout& layout,
                                        const DriveFacts& facts, const DriveScanState& state) {
  const std::string& sysDrive = layout.sysDrive();
  const ImagePartition partition =
      imagePartitionOf(imagePath, sysDrive.empty() ? '\0' : sysDrive[0], facts);
  if (!partition.number) return std::nullopt;
  state.driveRoot = driveRootOf(partition.letter);
  state.driveType = facts.driveType(partition.letter);
  state.partitionNo = *partition.number;
  return partition.number;
}

BatchFile::BatchFile(const std::string& path) {
  // Clearing and the empty file are not examined: a failure there shows up
  // when the file is opened for writing.
  if (pathExists(path)) setAttributes(path, kAttrCleared);
  createFileAnew(path, FileAccess::ReadWrite).reset();
  file_ = createFileAnew(path, FileAccess::Write);
  if (!file_) throwSystemError(GetLastError());
  writeCommandLine(headerLine());
}

void BatchFile::writeCommandLine(const std::string& line) {
  if (!file_) throwSystemError(ERROR_INVALID_HANDLE);
  const std::string bytes = commandLineBytes(line);
  const auto written = writeBytes(file_, bytes);
  if (!written) throwSystemError(GetLastError());
  if (*written != bytes.size()) throwSystemError(ERROR_DISK_FULL);
}

void BatchFile::close() {
  if (!file_) return;
  if (!CloseHandle(file_.release())) throwSystemError(GetLastError());
}

void writeRestoreMenuScript(const StagingLayout& layout, const std::string& imagePath,
                            const std::string& stagingId, const DriveFacts& facts,
                            const DriveScanState& scan) {
  if (!directoryExists(layout.ghostDir())) createDirectory(layout.ghostDir());
  BatchFile bat(layout.restoreBat());
  // With no partition the file holds the header alone.
  if (const auto partition = locateImage(imagePath, layout, facts, scan)) {
    for (const auto& line : menuLines(*partition, imagePath, stagingId)) {
      bat.writeCommandLine(line);
    }
  }
  bat.close();
}

void writeOneTimeScript(const StagingLayout& layout, const std::string& imagePath, ImagingMode mode,
                        const std::string& stagingId, const DriveFacts& facts,
                        const DriveScanState& scan,
                        const std::function<void(const std::string&)>& setUndoCaption) {
  BatchFile bat(layout.ghostBat());
  const auto partition = locateImage(imagePath, layout, facts, scan);
  if (!partition) {
    // The header alone; caption and registry record stay as they were.
    bat.close();
    return;
  }
  if (mode == ImagingMode::Restore) {
    setUndoCaption(kUndoRestoreCaption);
    for (const auto& line : restoreLines(*partition, imagePath, stagingId)) {
      bat.writeCommandLine(line);
    }
    bat.close();
    return;
  }
  setUndoCaption(kUndoBackupCaption);
  // Taken now, after any overwrite question: the two variants leave the
  // image with different attributes.
  const bool imageExists = fileExists(imagePath);
  for (const auto& line : backupLines(*partition, imagePath, imageExists, stagingId)) {
    bat.writeCommandLine(line);
  }
  bat.close();
  writeLastImage(imagePath);
}

}  // namespace pellucor
