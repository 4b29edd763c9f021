// The files a dump at an image path replaces: the image and the span files
// the imaging tool writes beside it (backup_outcome.h has the naming rule).
#pragma once

#include <string>
#include <vector>

namespace pellucor {

// Those of them that exist, the image first.
std::vector<std::string> imageAndSpanFiles(const std::string& imagePath);

}  // namespace pellucor
