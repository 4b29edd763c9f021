// The messages of the access steps: what was taken over, a take-over that
// could not be done, and the question about an image others could have
// replaced. Each says what it means for the next start.
#pragma once

#include <string>
#include <vector>

#include "app/run_messages.h"

namespace pellucor {

// Once per staging, naming everything taken over.
RunMessage stagedItemsTakenOver(const std::vector<std::string>& paths);

// Nothing was written; `nextStart` says what the next start does not do
// ("下次启动时不会执行备份系统").
RunMessage takeOverRefused(const std::string& path, const std::string& reason,
                           const std::string& nextStart);

// The image, or a folder it lies in, could have been changed by users
// other than administrators; `goOn` asks whether to use it all the same.
RunMessage imageOpenToOthersQuestion(const std::string& imagePath, const std::string& goOn,
                                     const std::string& caption);

}  // namespace pellucor
