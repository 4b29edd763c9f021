#include "staging/menu_target.h"

#include <cstdlib>
#include <vector>

#include "platform/file_system.h"
#include "platform/profile_file.h"
#include "staging/image_files.h"
#include "staging/registry_record.h"
#include "staging/staged_compression.h"

namespace pellucor {
namespace {

constexpr const char* kBefore = "before";
constexpr const char* kStaged = "staged";
constexpr const char* kLocked = "locked";

std::uint64_t number(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 10); }

void writeStaged(const std::string& record, const std::string& imagePath,
                 const std::string& stagingId) {
  writeProfileString(record, kStaged, "image", imagePath);
  writeProfileString(record, kStaged, "id", stagingId);
}

}  // namespace

void saveMenuTarget(const StagingLayout& layout, const std::string& imagePath,
                    const std::string& stagingId) {
  const std::string record = layout.menuTarget();
  if (fileExists(layout.bootChk()) && fileExists(record)) {
    writeStaged(record, imagePath, stagingId);
    return;
  }
  discardMenuTarget(layout);
  const bool hadScript = fileExists(layout.restoreBat());
  if (hadScript) writeWholeFile(layout.restoreChk(), readWholeFile(layout.restoreBat()));
  writeProfileString(record, kBefore, "image", readLastImage());
  writeProfileString(record, kBefore, "menu", hadScript ? "1" : "0");
  writeStaged(record, imagePath, stagingId);
  // Copied to the RAM disk with the rest of \ghost at the next start.
  keepStagedFileUncompressed(layout, record);
  if (hadScript) keepStagedFileUncompressed(layout, layout.restoreChk());
}

std::optional<MenuTarget> readMenuTarget(const StagingLayout& layout) {
  const std::string record = layout.menuTarget();
  if (!fileExists(record)) return std::nullopt;
  MenuTarget target;
  target.previousImage = readProfileString(record, kBefore, "image");
  target.hadRestoreScript = readProfileString(record, kBefore, "menu") == "1";
  target.stagedImage = readProfileString(record, kStaged, "image");
  target.stagingId = readProfileString(record, kStaged, "id");
  target.menuKeptOnFailure = readProfileString(record, kStaged, "menukept") == "1";
  return target;
}

void recordMenuKeptOnFailure(const StagingLayout& layout, bool kept) {
  writeProfileString(layout.menuTarget(), kStaged, "menukept", kept ? "1" : "0");
}

void unlockImageForDump(const StagingLayout& layout, const std::string& imagePath) {
  // kAttrLocked is the three bits: read-only, hidden and system.
  for (const auto& file : imageAndSpanFiles(imagePath)) {
    const std::uint32_t attributes = attributesOf(file);
    if (attributes == kNoAttributes || (attributes & kAttrLocked) == 0) continue;
    if (readProfileString(layout.menuTarget(), kLocked, file).empty()) {
      writeProfileString(layout.menuTarget(), kLocked, file,
                         std::to_string(attributes & kAttrLocked));
    }
    setAttributes(file, attributes & ~kAttrLocked);
  }
}

void relockImage(const StagingLayout& layout) {
  if (!fileExists(layout.menuTarget())) return;
  for (const auto& file : profileKeys(layout.menuTarget(), kLocked)) {
    const std::uint32_t locks =
        static_cast<std::uint32_t>(number(readProfileString(layout.menuTarget(), kLocked, file)));
    const std::uint32_t attributes = attributesOf(file);
    if (attributes == kNoAttributes) continue;
    setAttributes(file, attributes | locks);
  }
}

void putMenuTargetBack(const StagingLayout& layout, const MenuTarget& target) {
  if (target.hadRestoreScript && fileExists(layout.restoreChk())) {
    setAttributes(layout.restoreBat(), kAttrCleared);
    writeWholeFile(layout.restoreBat(), readWholeFile(layout.restoreChk()));
  } else if (!target.hadRestoreScript) {
    deleteUnlocked(layout.restoreBat());
  }
  if (target.previousImage.empty()) {
    forgetLastImage();
  } else {
    writeLastImage(target.previousImage);
  }
}

void discardMenuTarget(const StagingLayout& layout) {
  deleteUnlocked(layout.menuTarget());
  deleteUnlocked(layout.restoreChk());
}

}  // namespace pellucor
