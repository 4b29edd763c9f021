// A whole imaging batch file as the program writes it, made by the text
// builders of staging/imaging_script_text.h: the header line, then each
// command line, each followed by CR LF and an empty line. The native tests
// hold the builders to the worked examples of imaging_script_examples.h
// byte for byte; tests of paths the examples do not cover use this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "staging/imaging_script_text.h"
#include "staging/staging_id.h"

namespace pellucor::examples {

// A staging's id stands in every script; the examples use this one.
inline constexpr char kStagingId[] = "01DB6C4F8E3A2B00";

inline std::string scriptBytes(const std::vector<std::string>& commandLines) {
  std::string bytes = commandLineBytes(headerLine());
  for (const auto& line : commandLines) bytes += commandLineBytes(line);
  return bytes;
}

// A script as the program wrote it, its staging's id (chosen from the time
// of the staging) replaced by the examples' one, for a comparison.
inline std::string withExampleStagingId(std::string bytes) {
  const std::string marker = "set pgid=";
  const auto at = bytes.find(marker);
  if (at != std::string::npos && bytes.size() >= at + marker.size() + kStagingIdLength) {
    bytes.replace(at + marker.size(), kStagingIdLength, kStagingId);
  }
  return bytes;
}

// The file with no imaging command: no fixed drive from D: to Z: holds the
// image.
inline std::string headerOnlyScript() { return scriptBytes({}); }

// The restore menu's, the one-time restore's and the backup's script for
// the image on partition `partitionNo` (0: no drive holds it, the header
// alone), with the examples' staging id.
inline std::string menuScript(std::int32_t partitionNo, const std::string& imagePath) {
  if (partitionNo == 0) return headerOnlyScript();
  return scriptBytes(menuLines(partitionNo, imagePath, kStagingId));
}
inline std::string oneTimeRestoreScript(std::int32_t partitionNo, const std::string& imagePath) {
  if (partitionNo == 0) return headerOnlyScript();
  return scriptBytes(restoreLines(partitionNo, imagePath, kStagingId));
}
inline std::string backupScript(std::int32_t partitionNo, const std::string& imagePath,
                                bool imageExists) {
  if (partitionNo == 0) return headerOnlyScript();
  return scriptBytes(backupLines(partitionNo, imagePath, imageExists, kStagingId));
}

}  // namespace pellucor::examples
