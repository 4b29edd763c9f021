// Span files of an image. When a span size is set the imaging stand-in
// writes an image as the image file and span files, each at most that size,
// in the image's folder: the image's name, cut so that a number of three
// digits (four from the thousandth span) still fits eight characters, then
// the number from 001 and ".GHS" ("SysBak.gho" -> "SYSBA001.GHS"). That is
// the rule the Windows program counts spans by in its space question; how
// the real tool names its spans has not been checked against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// The name of span `number` (1..9999) of the image file `imageName`.
std::string spanFileName(const std::string& imageName, int number);

// The host paths of the span files of the image at `imagePath` that exist,
// in order: numbered from 001 without a gap (found without regard to case).
std::vector<std::string> existingSpanFiles(const std::string& imagePath);

}  // namespace sim
