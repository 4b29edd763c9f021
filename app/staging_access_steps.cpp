#include "app/staging_access_steps.h"

#include <windows.h>

#include "app/access_messages.h"
#include "platform/platform_error.h"
#include "staging/staged_access.h"
#include "staging/system_access_control.h"

namespace pellucor {

bool takeOverBeforeStaging(Form1View& view, const StagingLayout& layout,
                           const std::vector<std::string>& alsoFiles,
                           const std::string& nextStartWithout) {
  SystemAccessControl access;
  const StagingAccess outcome = takeOverStagingPlaces(access, layout, alsoFiles);
  if (!outcome.takenOver.empty()) {
    const RunMessage told = stagedItemsTakenOver(outcome.takenOver);
    view.messageBox(told.text, told.caption, MB_ICONINFORMATION);
  }
  if (outcome.refused()) {
    const RunMessage told =
        takeOverRefused(outcome.refusedPath, outcome.refusalReason, nextStartWithout);
    view.messageBox(told.text, told.caption, MB_ICONWARNING);
    return false;
  }
  return true;
}

void protectStagedFilesOf(const StagingLayout& layout) {
  SystemAccessControl access;
  protectStagedFiles(access, layout);
}

void makeImageFolder(const std::string& folder) {
  try {
    SystemAccessControl access;
    static_cast<void>(makeImageFolders(access, folder));
  } catch (const PlatformError&) {
    // Not examined: a folder that is missing shows up in the copy, or as
    // the imaging tool's error.
  }
}

bool imageTrustedOrGoAhead(Form1View& view, const std::string& imagePath, const std::string& goOn,
                           const std::string& caption) {
  SystemAccessControl access;
  if (!imageOpenToOthers(access, imagePath)) return true;
  const RunMessage question = imageOpenToOthersQuestion(imagePath, goOn, caption);
  return view.messageBox(question.text, question.caption,
                         MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

}  // namespace pellucor
