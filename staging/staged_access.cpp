#include "staging/staged_access.h"

#include "platform/platform_error.h"

namespace pellucor {
namespace {

ObjectKind kindOf(const FoundObject& found) {
  return found.isFolder ? ObjectKind::Folder : ObjectKind::File;
}

// Judges one item and takes it over where need be; false when it must be
// refused.
bool takeOverItem(AccessControl& access, const std::string& path, bool runningUserIsAdministrator,
                  StagingAccess& outcome) {
  const auto found = access.find(path);
  if (!found) return true;
  switch (judgeStagedItem(found->security, found->isReparsePoint, runningUserIsAdministrator)) {
    case TakeOverVerdict::FineAsIs:
      return true;
    case TakeOverVerdict::Refuse:
      outcome.refusedPath = path;
      outcome.refusalReason = "它是一个链接（重分析点），指向别处";
      return false;
    case TakeOverVerdict::TakeOver:
      break;
  }
  try {
    access.apply(path, administratorsOnly(kindOf(*found)));
  } catch (const PlatformError& e) {
    outcome.refusedPath = path;
    outcome.refusalReason = e.what();
    return false;
  }
  outcome.takenOver.push_back(path);
  return true;
}

std::string volumeRootOf(const std::string& path) { return path.substr(0, 3); }

}  // namespace

std::vector<std::string> stagedFilePaths(const StagingLayout& layout) {
  return {layout.avldr(),      layout.avlgo(),      layout.ghostImg(), layout.ghostExe(),
          layout.ghostBat(),   layout.restoreBat(), layout.bootChk(),  layout.bootBak(),
          layout.restoreChk(), layout.menuTarget(), layout.bootErr(),  layout.restoreErr(),
          layout.bootPrev()};
}

StagingAccess takeOverStagingPlaces(AccessControl& access, const StagingLayout& layout,
                                    const std::vector<std::string>& alsoFiles) {
  StagingAccess outcome;
  const bool keepsLists = access.keepsAccessLists(layout.ghostDir());
  const bool administrator = keepsLists && access.runningUserIsAdministrator();
  if (keepsLists) {
    std::vector<std::string> items = {layout.ghostDir()};
    for (const auto& path : stagedFilePaths(layout)) items.push_back(path);
    for (const auto& path : items) {
      if (!takeOverItem(access, path, administrator, outcome)) return outcome;
    }
  }
  for (const auto& path : alsoFiles) {
    if (!access.keepsAccessLists(volumeRootOf(path))) continue;
    if (!takeOverItem(access, path, access.runningUserIsAdministrator(), outcome)) return outcome;
  }
  if (!access.find(layout.ghostDir())) {
    access.makeFolder(layout.ghostDir(), keepsLists ? std::optional<ObjectSecurity>(
                                                          administratorsOnly(ObjectKind::Folder))
                                                    : std::nullopt);
  }
  return outcome;
}

void protectStagedFiles(AccessControl& access, const StagingLayout& layout) {
  if (!access.keepsAccessLists(layout.ghostDir())) return;
  for (const auto& path : stagedFilePaths(layout)) {
    if (access.find(path)) access.apply(path, administratorsOnly(ObjectKind::File));
  }
}

std::vector<std::string> foldersUpToRoot(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  std::vector<std::string> folders;
  while (path.size() > 3) {
    folders.push_back(path);
    const auto slash = path.find_last_of('\\');
    if (slash == std::string::npos || slash < 2) break;
    path.erase(slash);
  }
  if (path.size() >= 2) folders.push_back(path.substr(0, 2) + "\\");
  return folders;
}

bool makeImageFolders(AccessControl& access, const std::string& folder) {
  try {
    const auto folders = foldersUpToRoot(folder);
    if (folders.empty()) return false;
    const bool keepsLists = access.keepsAccessLists(folders.back());
    // Outermost first: each is made inside the one before.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
      if (access.find(*it)) continue;
      access.makeFolder(
          *it, keepsLists ? std::optional<ObjectSecurity>(administratorsOnly(ObjectKind::Folder))
                          : std::nullopt);
    }
    return true;
  } catch (const PlatformError&) {
    return false;
  }
}

bool imageOpenToOthers(AccessControl& access, const std::string& imagePath) {
  if (!access.keepsAccessLists(volumeRootOf(imagePath))) return false;
  const auto image = access.find(imagePath);
  if (!image) return false;
  const bool administrator = access.runningUserIsAdministrator();
  const auto slash = imagePath.find_last_of('\\');
  std::vector<ObjectSecurity> folders;
  for (const auto& folder : foldersUpToRoot(imagePath.substr(0, slash + 1))) {
    const auto found = access.find(folder);
    if (!found || !found->security) return true;
    folders.push_back(*found->security);
  }
  if (!image->security) return true;
  return othersCouldHaveReplacedImage(*image->security, folders, administrator);
}

}  // namespace pellucor
