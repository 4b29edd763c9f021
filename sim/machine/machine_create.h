// Making a new machine directory: fixed drives become partitions 1, 2, ...
// of their disk in the order given; the system partition (the active one,
// else disk 1's partition 1) gets the Windows letter C:, the other drives
// D, E, ... in the order given. The system partition is laid out as an
// installed Windows XP would leave it (boot.ini, the NT loader's files,
// \WINDOWS), so the program under Wine and the NT boot loader find what
// they expect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine_config.h"

namespace sim {

struct DriveSpec {
  DriveKind kind = DriveKind::kFixed;
  PartitionFormat format = PartitionFormat::kFat32;  // fixed drives only
  bool logical = false;                              // a logical drive (fixed drives only)
  std::uint64_t sizeBytes = 0;                       // a set size (fixed drives only)
  int disk = 1;                                      // fixed drives only
  bool active = false;                               // the boot flag (fixed drives only)
  bool compressed = false;                           // "Compress drive" set (NTFS only)
};

struct CreateOptions {
  std::vector<DriveSpec> drives;           // empty: one FAT32 partition
  bool windowsLayout = true;               // boot.ini and the loader files on partition 1
  bool driverUnloadRefused = false;        // XMSMAN -c answers "Access denied!"
  bool compressedFilesUnreadable = false;  // the NTFS driver fails on a marked file
  std::uint64_t spanSizeBytes = 0;         // the imaging tool splits images into spans
  std::int64_t dosClockOffsetSeconds = 0;  // DOS's clock less Windows' time
};

// The boot.ini of a fresh Windows XP installation on partition
// `partition` of the first disk (CP936 = ASCII here).
std::string freshBootIni(int partition = 1);

// Throws when `root` exists and is not empty.
MachineConfig createMachine(const std::string& root, const CreateOptions& options);

}  // namespace sim
