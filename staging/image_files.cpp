#include "staging/image_files.h"

#include "platform/file_system.h"
#include "staging/backup_outcome.h"

namespace pellucor {

std::vector<std::string> imageAndSpanFiles(const std::string& imagePath) {
  std::vector<std::string> files;
  if (fileExists(imagePath)) files.push_back(imagePath);
  const std::size_t slash = imagePath.find_last_of('\\');
  if (slash == std::string::npos) return files;
  const std::string folder = imagePath.substr(0, slash);
  const std::string name = imagePath.substr(slash + 1);
  for (const auto& candidate : fileNamesIn(folder)) {
    if (isSpanFileOf(name, candidate)) files.push_back(folder + "\\" + candidate);
  }
  return files;
}

}  // namespace pellucor
