#include "machine_create.h"

#include <filesystem>
#include <map>
#include <stdexcept>

#include "dos/dos.h"
#include "dos/dos_attributes.h"
#include "host/host_files.h"

namespace fs = std::filesystem;

namespace sim {

std::string freshBootIni(int partition) {
  const std::string arc = "multi(0)disk(0)rdisk(0)partition(" + std::to_string(partition) + ")";
  return "[boot loader]\r\n"
         "timeout=30\r\n"
         "default=" +
         arc +
         "\\WINDOWS\r\n"
         "[operating systems]\r\n" +
         arc +
         "\\WINDOWS=\"Microsoft Windows XP Professional\" "
         "/noexecute=optin "
         "/fastdetect\r\n";
}

namespace {

void layOutWindows(const fs::path& part1, int partition) {
  const fs::path bootIni = part1 / "boot.ini";
  writeWholeFile(bootIni.string(), freshBootIni(partition));
  // Stand-ins for the loader's own files: only their presence matters here.
  writeWholeFile((part1 / "NTLDR").string(), "NT loader (simulated machine)\r\n");
  writeWholeFile((part1 / "NTDETECT.COM").string(),
                 "NT hardware detection (simulated machine)\r\n");
  fs::create_directories(part1 / "WINDOWS" / "system32");
  writeWholeFile((part1 / "WINDOWS" / "system32" / "ntoskrnl.exe").string(),
                 "Windows kernel (simulated machine)\r\n");
  fs::create_directories(part1 / "Documents and Settings");
  for (const char* name : {"boot.ini", "NTLDR", "NTDETECT.COM"}) {
    if (!writeHostAttributes((part1 / name).string(), kReadOnly | kHidden | kSystem)) {
      throw std::runtime_error("cannot set DOS attributes under " + part1.string() +
                               " (user xattrs needed)");
    }
  }
}

}  // namespace

MachineConfig createMachine(const std::string& root, const CreateOptions& options) {
  std::error_code ec;
  if (fs::exists(root, ec) && !fs::is_empty(root, ec))
    throw std::runtime_error(root + " exists and is not empty");

  std::vector<DriveSpec> drives = options.drives;
  if (drives.empty()) drives.push_back(DriveSpec{});

  MachineConfig config;
  config.driverUnloadRefused = options.driverUnloadRefused;
  config.compressedFilesUnreadable = options.compressedFilesUnreadable;
  config.spanSizeBytes = options.spanSizeBytes;
  config.dosClockOffsetSeconds = options.dosClockOffsetSeconds;
  // The system partition is C:; the others take the letters after it.
  std::size_t systemIndex = 0;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    if (drives[i].kind == DriveKind::kFixed && drives[i].active && drives[i].disk == 1)
      systemIndex = i;
  }
  const DriveSpec& system = drives[systemIndex];
  if (system.kind != DriveKind::kFixed || system.disk != 1)
    throw std::runtime_error("the first drive (C:) must be a partition of disk 1, or one active");
  if (drives.size() > 24) throw std::runtime_error("more drives than letters C..Z");
  char letter = 'D';
  std::map<int, int> partitions;
  int cdrom = 0, removable = 0;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const DriveSpec& spec = drives[i];
    DriveEntry drive;
    drive.letter = i == systemIndex ? 'C' : letter++;
    drive.kind = spec.kind;
    switch (spec.kind) {
      case DriveKind::kFixed:
        drive.disk = spec.disk;
        drive.partition = ++partitions[spec.disk];
        drive.format = spec.format;
        drive.logical = spec.logical;
        drive.active = spec.active;
        drive.compressed = spec.compressed;
        drive.sizeBytes = spec.sizeBytes;
        drive.dir = "disk" + std::to_string(spec.disk) + "/part" + std::to_string(drive.partition);
        break;
      case DriveKind::kCdrom:
        drive.dir = "cdrom" + std::to_string(++cdrom);
        break;
      case DriveKind::kRemovable:
        drive.dir = "removable" + std::to_string(++removable);
        break;
    }
    config.drives.push_back(drive);
  }

  checkPartitionTable(config);
  fs::create_directories(root);
  for (const auto& drive : config.drives) fs::create_directories(fs::path(root) / drive.dir);
  fs::create_directories(fs::path(root) / "sim");
  writeWholeFile((fs::path(root) / "machine.conf").string(), formatMachineConfig(config));
  if (options.windowsLayout) {
    const DriveEntry system = config.system();
    layOutWindows(fs::path(root) / system.dir, system.partition);
  }
  return config;
}

}  // namespace sim
