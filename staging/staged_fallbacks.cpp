#include "staging/staged_fallbacks.h"

#include "platform/file_system.h"
#include "staging/boot_ini.h"
#include "staging/imaging_script_text.h"
#include "staging/staged_compression.h"

namespace pellucor {

bool restoreTheSameImage(const std::string& scriptText, const std::string& otherScriptText) {
  const std::string line = imagingLineOf(scriptText);
  return !line.empty() && line == imagingLineOf(otherScriptText);
}

void discardFallbacks(const StagingLayout& layout) {
  for (const auto& path : {layout.bootPrev(), layout.bootErr(), layout.restoreErr()})
    deleteUnlocked(path);
}

bool stageFallbacks(const StagingLayout& layout, bool backup) {
  const std::string bootBefore = readWholeFile(layout.bootChk());
  replaceUnlocked(layout.bootPrev(), bootBefore);
  if (!backup) {
    // A backup staged before this restore left its own.
    deleteUnlocked(layout.bootErr());
    deleteUnlocked(layout.restoreErr());
    return false;
  }
  const bool menuBefore = fileExists(layout.restoreChk());
  const std::string menuScriptBefore = menuBefore ? readWholeFile(layout.restoreChk()) : "";
  const bool menuKept =
      menuBefore && !restoreTheSameImage(menuScriptBefore, readWholeFile(layout.restoreBat()));
  replaceUnlocked(layout.bootErr(), bootBefore);
  if (menuKept) {
    replaceUnlocked(layout.restoreErr(), menuScriptBefore);
    keepStagedFileUncompressed(layout, layout.restoreErr());
  } else {
    removeBootEntry(layout.bootErr());
    deleteUnlocked(layout.restoreErr());
  }
  // DOS reads them at the next start; its file-system driver's handling of
  // compressed files is not known.
  keepStagedFileUncompressed(layout, layout.bootErr());
  keepStagedFileUncompressed(layout, layout.bootPrev());
  return menuKept;
}

}  // namespace pellucor
