#include "machine_config.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "host/host_files.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

std::runtime_error lineError(int lineNumber, const std::string& what) {
  return std::runtime_error("machine.conf line " + std::to_string(lineNumber) + ": " + what);
}

// A setting line is its name and one word; anything after it is a mistake.
std::string settingValue(std::istringstream& words, int lineNumber) {
  std::string value, extra;
  words >> value;
  if (words >> extra) throw lineError(lineNumber, "unexpected \"" + extra + "\"");
  return value;
}

// "disk2/part13" -> disk 2, partition 13; nothing for anything else.
std::optional<std::pair<int, int>> diskAndPartitionOf(const std::string& dir) {
  auto number = [](const std::string& digits) {
    if (digits.empty() || digits.size() > 3 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; }))
      return 0;
    return std::stoi(digits);
  };
  const std::string disk = "disk", part = "/part";
  const std::size_t slash = dir.find('/');
  if (dir.compare(0, disk.size(), disk) != 0 || slash == std::string::npos ||
      dir.compare(slash, part.size(), part) != 0)
    return std::nullopt;
  const int d = number(dir.substr(disk.size(), slash - disk.size()));
  const int p = number(dir.substr(slash + part.size()));
  if (d == 0 || d > 8 || p == 0) return std::nullopt;
  return std::make_pair(d, p);
}

}  // namespace

std::string describePartition(const DriveEntry& partition) {
  return (partition.disk > 1 ? "disk " + std::to_string(partition.disk) + " " : std::string()) +
         "partition " + std::to_string(partition.partition);
}

void checkPartitionTable(const MachineConfig& config) {
  if (!config.partition(1, 1))
    throw std::runtime_error("machine.conf: no partition 1 (disk1/part1)");
  for (int disk = 1; disk <= config.disks(); ++disk) {
    const std::vector<DriveEntry> partitions = config.partitions(disk);
    if (partitions.empty())
      throw std::runtime_error("machine.conf: disk " + std::to_string(disk) +
                               " has no partition; disks are numbered in BIOS order, without gaps");
    const std::string where = disk == 1 ? "" : " on disk " + std::to_string(disk);
    int primaries = 0, logicals = 0, lastPrimary = 0, actives = 0;
    for (const auto& partition : partitions) {
      if (!partition.logical) {
        ++primaries;
        lastPrimary = partition.partition;
      } else {
        ++logicals;
      }
      if (partition.active) ++actives;
      if (partition.active && partition.logical)
        throw std::runtime_error("machine.conf: the active partition is a primary one, not " +
                                 describePartition(partition) + ", a logical drive");
    }
    if (actives > 1)
      throw std::runtime_error("machine.conf: more than one active partition" + where);
    for (const auto& partition : partitions) {
      if (partition.logical && partition.partition < lastPrimary) {
        throw std::runtime_error(
            "machine.conf: logical drive " + std::to_string(partition.partition) +
            " comes before primary partition " + std::to_string(lastPrimary) + where);
      }
    }
    if (primaries > (logicals > 0 ? 3 : 4)) {
      throw std::runtime_error(
          (logicals > 0 ? std::string("machine.conf: more than three primary partitions beside "
                                      "the extended one")
                        : std::string("machine.conf: more than four primary partitions; make the "
                                      "others logical")) +
          where);
    }
  }
  if (config.system().logical)
    throw std::runtime_error(
        "machine.conf: partition 1 is the system when none is active, a primary partition");
}

std::vector<DriveEntry> MachineConfig::partitions() const {
  std::vector<DriveEntry> result;
  for (const auto& drive : drives) {
    if (drive.kind == DriveKind::kFixed) result.push_back(drive);
  }
  std::sort(result.begin(), result.end(), [](const DriveEntry& a, const DriveEntry& b) {
    return std::make_pair(a.disk, a.partition) < std::make_pair(b.disk, b.partition);
  });
  return result;
}

std::vector<DriveEntry> MachineConfig::partitions(int disk) const {
  std::vector<DriveEntry> result = partitions();
  result.erase(std::remove_if(result.begin(), result.end(),
                              [disk](const DriveEntry& p) { return p.disk != disk; }),
               result.end());
  return result;
}

std::optional<DriveEntry> MachineConfig::partition(int disk, int number) const {
  for (const auto& drive : drives) {
    if (drive.kind == DriveKind::kFixed && drive.disk == disk && drive.partition == number)
      return drive;
  }
  return std::nullopt;
}

DriveEntry MachineConfig::system() const {
  for (const auto& partition : partitions(1)) {
    if (partition.active) return partition;
  }
  auto first = partition(1, 1);
  if (!first) throw std::runtime_error("machine.conf: no partition 1 (disk1/part1)");
  return *first;
}

int MachineConfig::disks() const {
  int highest = 0;
  for (const auto& drive : drives) highest = std::max(highest, drive.disk);
  return highest;
}

std::optional<std::uint64_t> parseSize(const std::string& text) {
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  if (digits == 0 || digits > 12 || text.size() > digits + 1) return std::nullopt;
  std::uint64_t bytes = std::stoull(text.substr(0, digits));
  if (text.size() > digits) {
    const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    const std::string units = "KMG";
    const std::size_t power = units.find(unit);
    if (power == std::string::npos) return std::nullopt;
    bytes <<= 10 * (power + 1);
  }
  if (bytes == 0) return std::nullopt;
  return bytes;
}

std::optional<std::int64_t> parseClockOffset(const std::string& text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
  std::size_t digits = 0;
  while (at + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[at + digits])))
    ++digits;
  if (digits == 0 || digits > 9 || text.size() > at + digits + 1) return std::nullopt;
  std::int64_t seconds = std::stoll(text.substr(at, digits));
  if (text.size() > at + digits) {
    const char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
    if (unit == 'm') {
      seconds *= 60;
    } else if (unit == 'h') {
      seconds *= 3600;
    } else if (unit != 's') {
      return std::nullopt;
    }
  }
  return negative ? -seconds : seconds;
}

std::string clockOffsetText(std::int64_t seconds) {
  const std::string sign = seconds < 0 ? "-" : "+";
  const std::int64_t magnitude = seconds < 0 ? -seconds : seconds;
  if (magnitude != 0 && magnitude % 3600 == 0) return sign + std::to_string(magnitude / 3600) + "h";
  if (magnitude != 0 && magnitude % 60 == 0) return sign + std::to_string(magnitude / 60) + "m";
  return sign + std::to_string(magnitude) + "s";
}

std::string sizeText(std::uint64_t bytes) {
  const char* units = "KMG";
  int unit = -1;
  while (unit < 2 && bytes % 1024 == 0) {
    bytes /= 1024;
    ++unit;
  }
  return std::to_string(bytes) + (unit < 0 ? "" : std::string(1, units[unit]));
}

const char* formatName(PartitionFormat format) {
  switch (format) {
    case PartitionFormat::kFat32:
      return "FAT32";
    case PartitionFormat::kNtfs:
      return "NTFS";
    case PartitionFormat::kNone:
      break;
  }
  return "";
}

const char* kindName(DriveKind kind) {
  switch (kind) {
    case DriveKind::kFixed:
      return "fixed";
    case DriveKind::kCdrom:
      return "cdrom";
    case DriveKind::kRemovable:
      return "removable";
  }
  return "";
}

MachineConfig parseMachineConfig(const std::string& text) {
  MachineConfig config;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string letter, kind, dir, format, extra;
    if (!(words >> letter)) continue;
    if (letter == "driver-unload") {
      const std::string answer = settingValue(words, lineNumber);
      if (answer != "refused" && answer != "allowed") {
        throw lineError(lineNumber, "driver-unload is refused or allowed");
      }
      config.driverUnloadRefused = answer == "refused";
      continue;
    }
    if (letter == "span-size") {
      const std::string size = settingValue(words, lineNumber);
      const std::optional<std::uint64_t> bytes = parseSize(size);
      if (!bytes) throw lineError(lineNumber, "span-size takes a size: 64K, 1M");
      config.spanSizeBytes = *bytes;
      continue;
    }
    if (letter == "dos-clock-offset") {
      const std::string offset = settingValue(words, lineNumber);
      const std::optional<std::int64_t> seconds = parseClockOffset(offset);
      if (!seconds) throw lineError(lineNumber, "dos-clock-offset takes a time: -1h, +30m, 90s");
      config.dosClockOffsetSeconds = *seconds;
      continue;
    }
    if (letter == "compressed-files") {
      const std::string answer = settingValue(words, lineNumber);
      if (answer != "unreadable" && answer != "readable") {
        throw lineError(lineNumber, "compressed-files are unreadable or readable");
      }
      config.compressedFilesUnreadable = answer == "unreadable";
      continue;
    }
    if (!(words >> kind >> dir))
      throw lineError(lineNumber, "expected LETTER KIND DIR [FILESYSTEM]");
    words >> format;
    std::vector<std::string> marks;
    while (words >> extra) marks.push_back(extra);

    DriveEntry drive;
    if (letter.size() != 1 || std::toupper(static_cast<unsigned char>(letter[0])) < 'C' ||
        std::toupper(static_cast<unsigned char>(letter[0])) > 'Z') {
      throw lineError(lineNumber, "drive letter must be C..Z");
    }
    drive.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
    if (kind == "fixed") {
      drive.kind = DriveKind::kFixed;
    } else if (kind == "cdrom") {
      drive.kind = DriveKind::kCdrom;
    } else if (kind == "removable") {
      drive.kind = DriveKind::kRemovable;
    } else {
      throw lineError(lineNumber, "kind must be fixed, cdrom or removable");
    }
    if (dir.find("..") != std::string::npos || dir.empty() || dir[0] == '/') {
      throw lineError(lineNumber, "directory must lie inside the machine directory");
    }
    drive.dir = dir;
    if (drive.kind == DriveKind::kFixed) {
      const auto place = diskAndPartitionOf(dir);
      if (!place) throw lineError(lineNumber, "a fixed drive's directory is diskD/partN");
      drive.disk = place->first;
      drive.partition = place->second;
      const std::string upper = toUpperAscii(format);
      if (upper == "FAT32") {
        drive.format = PartitionFormat::kFat32;
      } else if (upper == "NTFS") {
        drive.format = PartitionFormat::kNtfs;
      } else {
        throw lineError(lineNumber, "a fixed drive's file system is FAT32 or NTFS");
      }
      for (const auto& mark : marks) {
        if (mark == "logical" && !drive.logical) {
          drive.logical = true;
        } else if (mark == "active" && !drive.active) {
          drive.active = true;
        } else if (mark == "compressed" && !drive.compressed) {
          if (drive.format != PartitionFormat::kNtfs)
            throw lineError(lineNumber, "only an NTFS partition is compressed");
          drive.compressed = true;
        } else if (mark.rfind("size=", 0) == 0 && drive.sizeBytes == 0) {
          const auto size = parseSize(mark.substr(5));
          if (!size)
            throw lineError(lineNumber, "a size is a number with K, M or G, e.g. size=64M");
          drive.sizeBytes = *size;
        } else {
          throw lineError(lineNumber, "unexpected \"" + mark + "\"");
        }
      }
    } else if (!format.empty()) {
      throw lineError(lineNumber, "only fixed drives have a file system");
    }
    for (const auto& other : config.drives) {
      if (other.letter == drive.letter)
        throw lineError(lineNumber, std::string("letter ") + drive.letter + " used twice");
      if (drive.partition != 0 && other.disk == drive.disk && other.partition == drive.partition)
        throw lineError(lineNumber, "partition used twice");
    }
    config.drives.push_back(drive);
  }
  checkPartitionTable(config);
  return config;
}

std::string formatMachineConfig(const MachineConfig& config) {
  std::ostringstream out;
  out << "# LETTER KIND DIR [FILESYSTEM [logical] [active] [compressed] [size=N[K|M|G]]]\n";
  for (const auto& drive : config.drives) {
    out << drive.letter << ' ' << kindName(drive.kind) << ' ' << drive.dir;
    if (drive.kind == DriveKind::kFixed) out << ' ' << formatName(drive.format);
    if (drive.logical) out << " logical";
    if (drive.active) out << " active";
    if (drive.compressed) out << " compressed";
    if (drive.sizeBytes != 0) out << " size=" << sizeText(drive.sizeBytes);
    out << '\n';
  }
  if (config.driverUnloadRefused) out << "driver-unload refused\n";
  if (config.compressedFilesUnreadable) out << "compressed-files unreadable\n";
  if (config.spanSizeBytes != 0) out << "span-size " << sizeText(config.spanSizeBytes) << "\n";
  if (config.dosClockOffsetSeconds != 0)
    out << "dos-clock-offset " << clockOffsetText(config.dosClockOffsetSeconds) << "\n";
  return out.str();
}

MachineDir::MachineDir(std::string root) : root_(std::move(root)) {
  config_ = parseMachineConfig(readWholeFile((fs::path(root_) / "machine.conf").string()));
}

std::string MachineDir::hostDir(const DriveEntry& drive) const {
  return (fs::path(root_) / drive.dir).string();
}

std::string MachineDir::partitionDir(int disk, int number) const {
  auto drive = config_.partition(disk, number);
  return drive ? hostDir(*drive) : std::string();
}

std::string MachineDir::stateDir() const { return (fs::path(root_) / "sim").string(); }

}  // namespace sim
