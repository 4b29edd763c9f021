// What the program says at start when the record the boot-time side left
// says that the imaging tool did not complete what was staged, or what the
// restore menu ran. The exit status does not say why the tool failed, so
// the likely causes are named without asserting one.
#pragma once

#include <string>

#include "app/run_messages.h"

namespace pellucor {

// What the restore menu restores after a failed backup: the earlier image,
// nothing because the failed dump wrote into the menu's own image, or
// nothing because there was no menu before.
enum class MenuAfterFailedBackup { EarlierImage, ImageOverwritten, NoMenu };

RunMessage stagedBackupFailed(const std::string& image, MenuAfterFailedBackup menu,
                              const std::string& earlierImage);
RunMessage stagedRestoreFailed(const std::string& image);
// `image` may be empty when no record names the menu's image.
RunMessage menuRestoreFailed(const std::string& image);

}  // namespace pellucor
