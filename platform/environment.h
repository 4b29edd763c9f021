#pragma once

#include <string>

namespace pellucor {

// The first two characters of %HomeDrive% as the system expands it
// (normally "C:"): everything staged lives on the drive of the user's home.
std::string systemDriveFromHomeDrive();

}  // namespace pellucor
