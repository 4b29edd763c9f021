#include "staging/staging_rollback.h"

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "platform/profile_file.h"
#include "staging/boot_ini.h"
#include "staging/registry_record.h"
#include "staging/staging_layout.h"

namespace pellucor {
namespace {

bool isUnchanged(const std::string& path, bool existed, const std::string& bytes,
                 std::uint32_t attributes) {
  if (!existed) return !pathExists(path);
  if (!fileExists(path) || attributesOf(path) != attributes) return false;
  try {
    return readWholeFile(path) == bytes;
  } catch (const PlatformError&) {
    return false;
  }
}

// Whether boot.ini lists the loader as an entry or starts it by default.
bool namesLoader(const std::string& bootIni) {
  return !readBootEntry(bootIni).empty() ||
         upperAscii(readProfileString(bootIni, kBootLoaderSection, kDefaultKey)) ==
             upperAscii(kBootEntryKey);
}

}  // namespace

void StagingRollback::rememberFile(const std::string& path) {
  // A folder under a file's name is not the staging's: writing the file
  // fails, and the folder stays as it is.
  if (pathExists(path) && !fileExists(path)) return;
  SavedFile saved;
  saved.path = path;
  saved.existed = fileExists(path);
  if (saved.existed) {
    saved.attributes = attributesOf(path);
    saved.bytes = readWholeFile(path);
  }
  files_.push_back(std::move(saved));
}

void StagingRollback::rememberCreated(const std::string& path) {
  if (!pathExists(path)) created_.push_back(path);
}

void StagingRollback::rememberFolder(const std::string& path) {
  if (!pathExists(path)) folders_.push_back(path);
}

void StagingRollback::rememberAttributes(const std::string& path) {
  if (fileExists(path)) attributes_.emplace_back(path, attributesOf(path));
}

void StagingRollback::keepCreatedWhileNamedIn(const std::string& bootIni) { bootIni_ = bootIni; }

void StagingRollback::rememberLastImage() {
  lastImage_ = readLastImage();
  lastImageRemembered_ = true;
}

std::vector<std::string> StagingRollback::putBack() const {
  std::vector<std::string> failed;
  if (lastImageRemembered_) {
    try {
      if (readLastImage() != lastImage_) {
        if (lastImage_.empty()) {
          forgetLastImage();
        } else {
          writeLastImage(lastImage_);
        }
      }
    } catch (const PlatformError&) {
      failed.push_back(std::string("HKEY_CURRENT_USER\\") + kRegistryKey + "\\" + kRegistryValue);
    }
  }
  for (auto saved = files_.rbegin(); saved != files_.rend(); ++saved) {
    if (isUnchanged(saved->path, saved->existed, saved->bytes, saved->attributes)) continue;
    setAttributes(saved->path, kAttrCleared);
    if (!saved->existed) {
      if (!deleteFile(saved->path)) failed.push_back(saved->path);
      continue;
    }
    try {
      writeWholeFile(saved->path, saved->bytes);
      setAttributes(saved->path, saved->attributes);
    } catch (const PlatformError&) {
      failed.push_back(saved->path);
    }
  }
  if (bootIni_.empty() || !namesLoader(bootIni_)) {
    for (const auto& path : created_) deleteUnlocked(path);
  }
  for (const auto& folder : folders_) removeEmptyDirectory(folder);
  for (const auto& [path, attributes] : attributes_) {
    if (attributesOf(path) != attributes && !setAttributes(path, attributes)) {
      failed.push_back(path);
    }
  }
  return failed;
}

}  // namespace pellucor
