// The bench machine between two staged backups: what a run staged is taken
// away again, so every run starts from the same system drive and the
// start-up check finds nothing to offer.
#pragma once

namespace pellucor::bench {

// Removes the staged files from C:, puts back a Windows XP boot.ini
// (read-only, hidden and system, as XP keeps it) and forgets the recorded
// image. Throws std::runtime_error when the drive cannot be reset.
void resetSystemDrive();

}  // namespace pellucor::bench
