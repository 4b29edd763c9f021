#include "staging/run_rules.h"

#include <algorithm>

#include "staging/imaging_script_text.h"
#include "staging/staging_id.h"

namespace pellucor {

std::string imageDirOf(const std::string& imagePath) {
  const auto last = imagePath.find_last_of("\\:");
  return last == std::string::npos ? std::string() : imagePath.substr(0, last + 1);
}

bool isRootedOnDrive(const std::string& imageDir) {
  return imageDir.size() >= 3 && imageDir[1] == ':' && imageDir[2] == '\\';
}

std::string driveKindOf(std::int32_t driveType) {
  switch (driveType) {
    case 5:
      return "光盘驱动器";
    case 2:
      return "可移动磁盘驱动器";
    case 4:
      return "内存磁盘驱动器";
    default:
      return "";
  }
}

std::string driveCaption(const std::string& imageDrive, const std::string& driveKind) {
  return imageDrive + " 是" + driveKind;
}

std::size_t batchLineBytes(const std::string& line) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < line.size(); ++i, ++bytes) {
    if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') ++i;
  }
  return bytes;
}

std::size_t longestImagingLine(std::int32_t partitionNo, const std::string& imagePath,
                               bool backup) {
  // The staging's id has a fixed length; the one used here stands for any.
  const std::string anyStagingId(kStagingIdLength, '0');
  std::vector<std::string> lines = menuLines(partitionNo, imagePath, anyStagingId);
  const auto restore = restoreLines(partitionNo, imagePath, anyStagingId);
  lines.insert(lines.end(), restore.begin(), restore.end());
  if (backup) {
    // The form of the one-time script is chosen only when it is written.
    for (const bool exists : {true, false}) {
      const auto more = backupLines(partitionNo, imagePath, exists, anyStagingId);
      lines.insert(lines.end(), more.begin(), more.end());
    }
  }
  std::size_t longest = batchLineBytes(headerLine());
  for (const auto& line : lines) longest = std::max(longest, batchLineBytes(line));
  return longest;
}

}  // namespace pellucor
