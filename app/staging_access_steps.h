// The access steps as the window's handlers take them: each builds the
// system's side of the seam and shows the messages of the outcome. The
// rules and the order of the steps are staging/staged_access's.
#pragma once

#include <string>
#include <vector>

#include "app/form1_view.h"
#include "staging/staging_layout.h"

namespace pellucor {

// Before a staging writes a byte: "\ghost", the staged files and
// `alsoFiles` taken over where others own or may change them, one message
// naming what was; "\ghost" made when missing. False after the refusal's
// message, with nothing written. Making "\ghost" may throw PlatformError.
bool takeOverBeforeStaging(Form1View& view, const StagingLayout& layout,
                           const std::vector<std::string>& alsoFiles,
                           const std::string& nextStartWithout);

// After the staged files are written: each gets the administrators' list.
// Throws PlatformError when one cannot.
void protectStagedFilesOf(const StagingLayout& layout);

// The image's folder with every missing parent, made with the
// administrators' list on NTFS; not examined, as the folders were before.
void makeImageFolder(const std::string& folder);

// For an image others could have replaced: the question, true when the
// user goes on (Yes). True at once for any other image.
bool imageTrustedOrGoAhead(Form1View& view, const std::string& imagePath, const std::string& goOn,
                           const std::string& caption);

}  // namespace pellucor
