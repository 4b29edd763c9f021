// The machine directory: machine.conf names each drive with its Windows
// letter, kind and host directory; fixed drives are partitions of disk 1.
// A fixed drive followed by "logical" is a logical drive in the extended
// partition; the others are primary partitions. A line "driver-unload
// refused" makes XMSMAN -c answer "Access denied!" and leave the file-system
// driver loaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class DriveKind { kFixed, kCdrom, kRemovable };
enum class PartitionFormat { kNone, kFat32, kNtfs };

struct DriveEntry {
  char letter = 'C';  // the Windows letter
  DriveKind kind = DriveKind::kFixed;
  std::string dir;  // relative to the machine directory
  PartitionFormat format = PartitionFormat::kNone;
  int partition = 0;     // 1.. for fixed drives (from "disk1/partN"), 0 otherwise
  bool logical = false;  // a logical drive in the extended partition
};

struct MachineConfig {
  std::vector<DriveEntry> drives;
  bool driverUnloadRefused = false;

  // Fixed drives ordered by partition number.
  std::vector<DriveEntry> partitions() const;
  std::optional<DriveEntry> partition(int number) const;
};

// Throws std::runtime_error naming the line at fault, or the partition
// table a disk cannot have: partition 1 (the system) is primary, logical
// drives are numbered after every primary partition, and the table holds
// at most four primary partitions, three beside an extended one.
MachineConfig parseMachineConfig(const std::string& text);
// The partition-table rules alone; throws std::runtime_error.
void checkPartitionTable(const MachineConfig& config);
std::string formatMachineConfig(const MachineConfig& config);

const char* formatName(PartitionFormat format);
const char* kindName(DriveKind kind);

class MachineDir {
 public:
  explicit MachineDir(std::string root);  // reads root/machine.conf

  const std::string& root() const { return root_; }
  const MachineConfig& config() const { return config_; }
  std::string hostDir(const DriveEntry& drive) const;
  // Host directory of partition `number` of disk 1; empty when there is none.
  std::string partitionDir(int number) const;
  // The simulator's own state, never inside a drive.
  std::string stateDir() const;

 private:
  std::string root_;
  MachineConfig config_;
};

}  // namespace sim
