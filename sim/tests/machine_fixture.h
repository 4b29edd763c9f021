// A simulated machine in a temporary directory, with helpers to stage what
// the Windows side leaves on the system drive by hand and to boot it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "machine/disk_snapshot.h"
#include "machine/machine_config.h"
#include "machine/machine_create.h"
#include "machine/scripted_user.h"
#include "machine/temp_dir.h"
#include "machine/trace.h"
#include "simulator.h"
#include "test_payloads.h"

namespace sim::testing {

// Drive lists for MachineFixture: "FN" is partition 1 FAT32, partition 2
// NTFS, both primary; 'f' and 'n' logical drives; 'c' a CD-ROM, 'r' a
// removable drive, in Windows letter order.
std::vector<DriveSpec> drivesFrom(const std::string& layout);

// The record the boot-time side leaves in the system drive's root.
inline constexpr const char* kRunRecordName = "pellucor.ini";

class MachineFixture {
 public:
  // `driverUnloadRefused`: XMSMAN -c answers "Access denied!".
  explicit MachineFixture(const std::string& layout = "FF", bool driverUnloadRefused = false);
  explicit MachineFixture(const CreateOptions& options);

  const MachineDir& machine() const { return *machine_; }
  std::string partitionDir(int partition) const { return machine_->partitionDir(partition); }
  // A "\"-separated path on a partition, found without regard to case.
  std::string hostPath(int partition, const std::string& path) const;

  bool exists(int partition, const std::string& path) const;
  std::string read(int partition, const std::string& path) const;
  // Read-only, hidden and system only.
  unsigned attributes(int partition, const std::string& path) const;
  void write(int partition, const std::string& path, const std::string& bytes,
             unsigned attrs = 0) const;
  void setAttributes(int partition, const std::string& path, unsigned attrs) const;
  void makeDirectory(int partition, const std::string& path, unsigned attrs = 0) const;
  // Without the record the boot-time side writes after the imaging tool has
  // run: it is written after the dump on purpose, so no image holds it, and
  // the tests that look for it read it by name.
  DiskSnapshot snapshot(int partition = 1) const {
    DiskSnapshot taken = takeSnapshot(partitionDir(partition));
    taken.erase("\\" + std::string(kRunRecordName));
    return taken;
  }
  // The names of the files in the root of partition 1 but the record, which
  // comes after the root's files were locked.
  std::vector<std::string> rootFilesButTheRecord() const;

  ScriptedUser user;
  Trace trace;
  RunResult boot(bool untilWindows = true, int maxStarts = 8);

 private:
  TempDir root_;
  std::optional<MachineDir> machine_;
};

}  // namespace sim::testing
