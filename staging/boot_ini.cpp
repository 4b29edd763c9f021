#include "staging/boot_ini.h"

#include "platform/file_system.h"
#include "platform/profile_file.h"
#include "staging/staged_compression.h"

namespace pellucor {
namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

void writeTimeout(const std::string& target, const std::string& menuTimeout) {
  // An empty answer keeps whatever timeout the user already had.
  if (!menuTimeout.empty()) {
    writeProfileString(target, kBootLoaderSection, kTimeoutKey, menuTimeout);
  }
}

void writeEntry(const std::string& target) {
  writeProfileString(target, kOperatingSystemsSection, kBootEntryKey, quoted(kRestoreName));
}

}  // namespace

void writePendingEntry(const StagingLayout& layout, const std::string& operationName) {
  const std::string ini = layout.bootIni();
  setAttributes(ini, kAttrCleared);
  writeProfileString(ini, kBootLoaderSection, kTimeoutKey, "0");
  writeProfileString(ini, kBootLoaderSection, kDefaultKey, kBootEntryKey);
  writeProfileString(ini, kOperatingSystemsSection, kBootEntryKey, quoted(operationName));
  setAttributes(ini, kAttrHidden);
}

void writeRestoreEntry(const std::string& target, const std::string& menuTimeout,
                       RestoreEditOrder order) {
  if (order == RestoreEditOrder::TimeoutFirst) {
    writeTimeout(target, menuTimeout);
    writeEntry(target);
  } else {
    writeEntry(target);
    writeTimeout(target, menuTimeout);
  }
}

void addRestoreEntryToBootIni(const StagingLayout& layout, const std::string& menuTimeout) {
  setAttributes(layout.bootIni(), kAttrCleared);
  writeRestoreEntry(layout.bootIni(), menuTimeout, RestoreEditOrder::EntryFirst);
  setAttributes(layout.bootIni(), kAttrLocked);
}

bool makePreOperationCopy(const StagingLayout& layout) {
  setAttributes(layout.bootIni(), kAttrCleared);
  copyFileFailIfExists(layout.bootIni(), layout.bootChk());
  if (!fileExists(layout.bootChk())) return false;
  keepStagedFileUncompressed(layout, layout.bootChk());
  return true;
}

bool makePreRestoreCopy(const StagingLayout& layout) {
  copyFileFailIfExists(layout.bootIni(), layout.bootBak());
  if (!fileExists(layout.bootBak())) return false;
  setAttributes(layout.bootBak(), kAttrCleared);
  keepStagedFileUncompressed(layout, layout.bootBak());
  return true;
}

bool makePostBackupCopy(const StagingLayout& layout, const std::string& menuTimeout) {
  // The same saved copy a restore makes, with the restore entry added.
  if (!makePreRestoreCopy(layout)) return false;
  writeRestoreEntry(layout.bootBak(), menuTimeout, RestoreEditOrder::TimeoutFirst);
  return true;
}

bool discardLeftoverPostBackupCopy(const StagingLayout& layout) {
  if (!pathExists(layout.bootBak()) || fileExists(layout.bootChk())) return true;
  return deleteUnlocked(layout.bootBak());
}

void removeBootEntry(const std::string& iniPath) {
  deleteProfileKey(iniPath, kOperatingSystemsSection, kBootEntryKey);
}

std::string readBootEntry(const std::string& iniPath) {
  return readProfileString(iniPath, kOperatingSystemsSection, kBootEntryKey);
}

}  // namespace pellucor
