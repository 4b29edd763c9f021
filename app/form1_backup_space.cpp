// The free-space question before a backup: a full image drive is the
// likeliest way for a backup to fail at the next start, and there the
// failure shows only on a DOS screen.
#include <windows.h>

#include "app/run_operation.h"
#include "platform/file_system.h"
#include "staging/backup_outcome.h"
#include "staging/image_files.h"
#include "staging/run_rules.h"

namespace pellucor {
namespace {

std::uint64_t sizeOrZero(const std::string& path) { return fileSize(path).value_or(0); }

std::uint64_t bytesReplacedByDump(const std::string& imagePath) {
  std::uint64_t bytes = 0;
  for (const auto& file : imageAndSpanFiles(imagePath)) bytes += sizeOrZero(file);
  return bytes;
}

}  // namespace

bool RunOperation::spaceForImageOrGoAhead(const CheckedImage& image) {
  const std::string& imagePath = image.path;
  const std::string imageRoot = imagePath.substr(0, 3);
  const std::string systemRoot = form_.SysDrive + "\\";
  const auto imageDrive = diskSpaceOf(imageRoot);
  const auto systemDrive = diskSpaceOf(systemRoot);
  // A drive that does not tell its space is not asked about.
  if (!imageDrive || !systemDrive) return true;
  BackupSpace space;
  space.freeOnImageDrive = imageDrive->freeBytes;
  space.replacedByDump = bytesReplacedByDump(imagePath);
  space.usedOnSystemDrive = systemDrive->usedBytes();
  space.notImaged =
      sizeOrZero(systemRoot + "pagefile.sys") + sizeOrZero(systemRoot + "hiberfil.sys");
  if (!imageMayNotFit(space)) return true;
  // Over an existing image the user must know what a dump that runs short
  // does to it, and why the free figure exceeds Explorer's.
  const RunMessage message =
      fileExists(imagePath)
          ? spaceMayRunOutOverImage(imagePath, wholeMegabytes(availableForImage(space)),
                                    wholeMegabytes(space.replacedByDump), form_.SysDrive,
                                    wholeMegabytes(imagedBytes(space)))
          : spaceMayRunOut(imagePath.substr(0, 2), wholeMegabytes(availableForImage(space)),
                           form_.SysDrive, wholeMegabytes(imagedBytes(space)));
  return view_.messageBox(message.text, message.caption, MB_ICONWARNING | MB_YESNO) == IDYES;
}

}  // namespace pellucor
