#include "image_spans.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "host/host_files.h"

namespace fs = std::filesystem;

namespace sim {

std::string spanFileName(const std::string& imageName, int number) {
  const std::size_t dot = imageName.rfind('.');
  std::string stem = imageName.substr(0, dot);
  const std::size_t digits = number < 1000 ? 3 : 4;
  if (stem.size() + digits > 8) stem.resize(8 - digits);
  stem = toUpperAscii(stem);
  char numberText[8];
  std::snprintf(numberText, sizeof numberText, "%0*d", static_cast<int>(digits), number);
  return stem + numberText + ".GHS";
}

std::vector<std::string> existingSpanFiles(const std::string& imagePath) {
  const fs::path image(imagePath);
  const std::string folder = image.parent_path().string();
  std::vector<std::string> spans;
  for (int number = 1; number <= 9999; ++number) {
    const std::optional<std::string> span =
        findIgnoringCase(folder, spanFileName(image.filename().string(), number));
    if (!span) break;
    spans.push_back(*span);
  }
  return spans;
}

}  // namespace sim
