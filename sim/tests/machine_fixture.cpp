/*
 * Builds a throwaway simulated machine for tests and gives them access to its partitions on the
 * host. A layout string or CreateOptions is turned into a machine directory inside a temporary
 * root, and every helper then maps a "\"-separated partition path to a host file through
 * resolveInside. Attribute helpers keep only the read-only, hidden and system bits. boot hands the
 * shared user script and trace to a new Simulator on each call.
 */
#include "machine_fixture.h"

#include <filesystem>
#include <stdexcept>

#include "dos/dos.h"
#include "dos/dos_attributes.h"
#include "host/host_files.h"

namespace fs = std::filesystem;

namespace sim::testing {

// Each letter appends one drive, in string order, so "FN" gives a FAT32 fixed drive then an NTFS
// one. 'f' and 'n' differ from 'F' and 'N' only by setting the third field. An empty string gives
// no drives, and any other letter throws.
std::vector<DriveSpec> drivesFrom(const std::string& layout) {
  std::vector<DriveSpec> drives;
  for (char c : layout) {
    switch (c) {
      case 'F':
        drives.push_back({DriveKind::kFixed, PartitionFormat::kFat32});
        break;
      case 'N':
        drives.push_back({DriveKind::kFixed, PartitionFormat::kNtfs});
        break;
      case 'f':
        drives.push_back({DriveKind::kFixed, PartitionFormat::kFat32, true});
        break;
      case 'n':
        drives.push_back({DriveKind::kFixed, PartitionFormat::kNtfs, true});
        break;
      case 'c':
        drives.push_back({DriveKind::kCdrom, PartitionFormat::kNone});
        break;
      case 'r':
        drives.push_back({DriveKind::kRemovable, PartitionFormat::kNone});
        break;
      default:
        throw std::invalid_argument("drive layout letter " + std::string(1, c));
    }
  }
  return drives;
}

namespace {

// Lets the delegating constructor build full options from a layout inside its initializer.
CreateOptions optionsFor(const std::string& layout, bool driverUnloadRefused) {
  CreateOptions options;
  options.drives = drivesFrom(layout);
  options.driverUnloadRefused = driverUnloadRefused;
  return options;
}

}  // namespace

MachineFixture::MachineFixture(const std::string& layout, bool driverUnloadRefused)
    : MachineFixture(optionsFor(layout, driverUnloadRefused)) {}

// machine_ is only filled after createMachine has written dir, so the MachineDir is opened over
// the finished directory.
MachineFixture::MachineFixture(const CreateOptions& options) : root_("pellucor-sim-test") {
  const std::string dir = (fs::path(root_.path()) / "machine").string();
  createMachine(dir, options);
  machine_.emplace(dir);
}

std::string MachineFixture::hostPath(int partition, const std::string& path) const {
  auto host = resolveInside(partitionDir(partition), path);
  // An unresolvable path throws here, so read, write, attributes and the other helpers built on
  // hostPath throw too.
  if (!host) throw std::runtime_error("no parent directory for " + path);
  return *host;
}

bool MachineFixture::exists(int partition, const std::string& path) const {
  auto host = resolveInside(partitionDir(partition), path);
  // Unlike hostPath, a path that cannot be resolved counts as absent instead of throwing.
  return host && fs::exists(*host);
}

std::string MachineFixture::read(int partition, const std::string& path) const {
  return readWholeFile(hostPath(partition, path));
}

std::vector<std::string> MachineFixture::rootFilesButTheRecord() const {
  std::vector<std::string> names;
  // Looks at partition 1 only and skips directories. The record is matched by exact name, and
  // names come in directory_iterator order.
  for (const auto& entry : std::filesystem::directory_iterator(partitionDir(1))) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() && name != kRunRecordName) names.push_back(name);
  }
  return names;
}

unsigned MachineFixture::attributes(int partition, const std::string& path) const {
  // An unreadable attribute set counts as 0, and only the three DOS bits survive the mask.
  return readHostAttributes(hostPath(partition, path)).value_or(0) &
         (kReadOnly | kHidden | kSystem);
}

void MachineFixture::write(int partition, const std::string& path, const std::string& bytes,
                           unsigned attrs) const {
  const std::string host = hostPath(partition, path);
  // Clears existing flags such as read-only before the bytes are written; the requested attrs are
  // applied afterwards.
  if (fs::exists(host)) writeHostAttributes(host, 0);
  writeWholeFile(host, bytes);
  writeHostAttributes(host, attrs);
}

void MachineFixture::setAttributes(int partition, const std::string& path, unsigned attrs) const {
  writeHostAttributes(hostPath(partition, path), attrs);
}

void MachineFixture::makeDirectory(int partition, const std::string& path, unsigned attrs) const {
  const std::string host = hostPath(partition, path);
  // Creates any missing parents too, but only the last directory gets attrs.
  fs::create_directories(host);
  writeHostAttributes(host, attrs);
}

RunResult MachineFixture::boot(bool untilWindows, int maxStarts) {
  RunOptions options;
  options.untilWindows = untilWindows;
  options.maxStarts = maxStarts;
  // Each call builds a fresh Simulator, while user and trace persist, so trace keeps growing
  // unless the caller resets it.
  Simulator simulator(*machine_, TestPayloads::instance().payloads(), user, trace);
  return simulator.run(options);
}

}  // namespace sim::testing
