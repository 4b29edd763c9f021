// pellucor-sim: makes a simulated machine and runs its next starts.
//
//   pellucor-sim create M [--disk N] [--part FS[:active][:compressed][:size=N]]...
//                         [--logical FS[:compressed][:size=N]]... [--cdrom] [--removable]
//                         [--bare]
//                         [--driver-unload-refused] [--compressed-files-unreadable]
//                         [--span-size N] [--dos-clock-offset T]
//   pellucor-sim boot M --payload DIR [--until-windows] [--max-starts N]
//                       [--boot-choice N]... [--menu ANSWER]...
//   pellucor-sim list M [PARTITION]
//   pellucor-sim image M IMAGE [PARTITION]
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "machine/attribute_text.h"
#include "machine/cdrom_files.h"
#include "machine/disk_snapshot.h"
#include "machine/machine_create.h"
#include "programs/ghost_image.h"
#include "programs/wbat_answer.h"
#include "simulator.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  pellucor-sim create M [--disk N] [--part FS[:active][:compressed][:size=N]]...\n"
    "                        [--logical FS[:compressed][:size=N]]... [--cdrom] [--removable]\n"
    "                        [--bare]\n"
    "                        [--driver-unload-refused] [--compressed-files-unreadable]\n"
    "                        [--span-size N] [--dos-clock-offset T]\n"
    "      Partitions are diskD/part1, part2, ... in the order given (default: one\n"
    "      FAT32 partition on disk 1); --disk 2 puts the ones after it on the second\n"
    "      disk (81h in BIOS order). FS is FAT32 or NTFS. --part is a primary\n"
    "      partition (at most four), --logical a logical drive in the extended\n"
    "      partition (after every primary one; then at most three primary).\n"
    "      :active sets the boot flag: the NT loader's partition, laid out with\n"
    "      Windows and given C: (without one: partition 1 of disk 1); the other drives\n"
    "      get D:, E:, ... in the order given. :size=64M (K, M or G) gives the\n"
    "      partition a set size, kept in machine.conf; the cycle driver mounts a\n"
    "      tmpfs of that size on its folder (as root), and the simulator says when\n"
    "      the folder is not that size. :compressed (NTFS only): \"Compress drive\"\n"
    "      is set, every file on it counts as stored compressed. Without --bare,\n"
    "      the system partition gets boot.ini, the NT loader's files and \\WINDOWS.\n"
    "      --driver-unload-refused: XMSMAN -c answers \"Access denied!\" and the\n"
    "      file-system driver stays (machine.conf line \"driver-unload refused\").\n"
    "      --compressed-files-unreadable: the file-system driver fails to read an\n"
    "      NTFS file marked compressed (xattr user.pellucor-sim.compressed); COPY\n"
    "      says \"Access denied\" (machine.conf line \"compressed-files unreadable\").\n"
    "      --span-size 64K: the imaging tool writes an image as span files of that\n"
    "      size at most, NAME001.GHS on (machine.conf line \"span-size 64K\").\n"
    "      --dos-clock-offset -1h: DOS's clock runs that far from Windows' time; an\n"
    "      image the imaging tool writes on a FAT partition carries that time\n"
    "      (machine.conf line \"dos-clock-offset -1h\").\n"
    "  pellucor-sim boot M --payload DIR [--until-windows] [--max-starts N]\n"
    "                      [--boot-choice N]... [--menu ANSWER]...\n"
    "      Runs one start (or, with --until-windows, starts until Windows starts;\n"
    "      default bound 8 starts, then a boot loop is reported). DIR holds the\n"
    "      build's Avldr.bin, Avlgo.sys and ghost.img. --boot-choice picks an NT\n"
    "      boot menu entry (1-based), --menu answers the restore menu; each is used\n"
    "      once, in order. ANSWER: comma-separated wait, key, <hot-key letter>,\n"
    "      enter, esc, close, rightclick, buttonN (default: wait).\n"
    "  pellucor-sim list M [PARTITION]\n"
    "      Files of a partition (N of disk 1 or DISK:N; default 1) with read-only,\n"
    "      hidden, system.\n"
    "  pellucor-sim image M IMAGE [PARTITION]\n"
    "      Writes the image the imaging tool would make of a partition (N of disk 1\n"
    "      or DISK:N; default 1), for instance onto a CD-ROM drive of the machine,\n"
    "      where it is read-only as a disc gives it.\n"
    "exit status of boot: 0 Windows started or the start ended in a restart,\n"
    "  2 boot stopped, 3 the machine waits for the user, 4 boot loop, 1 error;\n"
    "  the trace is also kept in M/sim/last-boot.log\n";

struct UsageError {
  std::string text;
};

std::string valueAfter(const std::vector<std::string>& args, size_t& i) {
  if (i + 1 >= args.size()) throw UsageError{args[i] + " needs a value"};
  return args[++i];
}

int create(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError{"create needs a machine directory"};
  sim::CreateOptions options;
  int disk = 1;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--part" || args[i] == "--logical") {
      const std::string option = args[i];
      const std::string value = valueAfter(args, i);
      const std::string format = value.substr(0, value.find(':'));
      sim::DriveSpec spec;
      spec.logical = option == "--logical";
      if (format == "FAT32" || format == "fat32") {
        spec.format = sim::PartitionFormat::kFat32;
      } else if (format == "NTFS" || format == "ntfs") {
        spec.format = sim::PartitionFormat::kNtfs;
      } else {
        throw UsageError{option + " takes FAT32 or NTFS"};
      }
      spec.disk = disk;
      std::istringstream marks(value.substr(format.size()));
      std::string mark;
      std::getline(marks, mark, ':');  // what comes before the first colon: the file system
      while (std::getline(marks, mark, ':')) {
        const auto size = mark.rfind("size=", 0) == 0 ? sim::parseSize(mark.substr(5))
                                                      : std::optional<std::uint64_t>();
        if (mark == "active") {
          spec.active = true;
        } else if (mark == "compressed" && spec.format == sim::PartitionFormat::kNtfs) {
          spec.compressed = true;
        } else if (size) {
          spec.sizeBytes = *size;
        } else {
          throw UsageError{option + " " + value +
                           ": after a colon, active, compressed (NTFS) or size=N[K|M|G]"};
        }
      }
      options.drives.push_back(spec);
    } else if (args[i] == "--disk") {
      disk = std::atoi(valueAfter(args, i).c_str());
      if (disk < 1 || disk > 8) throw UsageError{"--disk takes a disk number from 1 to 8"};
    } else if (args[i] == "--cdrom" || args[i] == "--removable") {
      options.drives.push_back(
          {args[i] == "--cdrom" ? sim::DriveKind::kCdrom : sim::DriveKind::kRemovable});
    } else if (args[i] == "--bare") {
      options.windowsLayout = false;
    } else if (args[i] == "--driver-unload-refused") {
      options.driverUnloadRefused = true;
    } else if (args[i] == "--compressed-files-unreadable") {
      options.compressedFilesUnreadable = true;
    } else if (args[i] == "--dos-clock-offset") {
      const auto offset = sim::parseClockOffset(valueAfter(args, i));
      if (!offset) throw UsageError{"--dos-clock-offset takes a time: -1h, +30m, 90s"};
      options.dosClockOffsetSeconds = *offset;
    } else if (args[i] == "--span-size") {
      const auto size = sim::parseSize(valueAfter(args, i));
      if (!size) throw UsageError{"--span-size takes a size: 64K, 1M"};
      options.spanSizeBytes = *size;
    } else {
      throw UsageError{"unknown option " + args[i]};
    }
  }
  if (!options.drives.empty() &&
      (options.drives.front().kind != sim::DriveKind::kFixed || options.drives.front().disk != 1)) {
    // Disk 1 has a partition 1, the system unless another is active.
    options.drives.insert(options.drives.begin(), sim::DriveSpec{});
  }
  const sim::MachineConfig config = sim::createMachine(args[0], options);
  std::cout << sim::formatMachineConfig(config);
  return 0;
}

// The last run's trace stays with the machine, outside its drives.
void saveTrace(const sim::MachineDir& machine, const sim::Trace& trace,
               const std::string& summary) {
  std::filesystem::create_directories(machine.stateDir());
  std::ofstream log(std::filesystem::path(machine.stateDir()) / "last-boot.log", std::ios::trunc);
  for (const auto& line : trace.lines()) log << sim::Trace::render(line) << "\n";
  log << summary;
}

int boot(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError{"boot needs a machine directory"};
  std::string payloadDir;
  sim::RunOptions options;
  sim::ScriptedUser user;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--payload") {
      payloadDir = valueAfter(args, i);
    } else if (args[i] == "--until-windows") {
      options.untilWindows = true;
    } else if (args[i] == "--max-starts") {
      options.maxStarts = std::atoi(valueAfter(args, i).c_str());
      if (options.maxStarts < 1) throw UsageError{"--max-starts needs a number from 1"};
    } else if (args[i] == "--boot-choice") {
      user.addBootChoice(std::atoi(valueAfter(args, i).c_str()));
    } else if (args[i] == "--menu") {
      const std::string answer = valueAfter(args, i);
      std::string error;
      if (!sim::parseMenuAnswer(answer, error)) throw UsageError{error};
      user.addMenuAnswer(answer);
    } else {
      throw UsageError{"unknown option " + args[i]};
    }
  }
  if (payloadDir.empty()) throw UsageError{"boot needs --payload DIR"};

  const sim::MachineDir machine(args[0]);
  const sim::Payloads payloads = sim::Payloads::load(payloadDir);
  sim::Trace trace(&std::cout);
  sim::Simulator simulator(machine, payloads, user, trace);
  const sim::RunResult result = simulator.run(options);
  std::ostringstream summary;
  summary << "\nresult: " << sim::runOutcomeName(result.outcome) << " after "
          << result.starts.size() << (result.starts.size() == 1 ? " start" : " starts") << "\n";
  std::cout << summary.str();
  saveTrace(machine, trace, summary.str());
  switch (result.outcome) {
    case sim::RunOutcome::kWindowsStarted:
    case sim::RunOutcome::kRestarted:
      return 0;
    case sim::RunOutcome::kBootStopped:
      return 2;
    case sim::RunOutcome::kWaiting:
      return 3;
    case sim::RunOutcome::kBootLoop:
      return 4;
  }
  return 1;
}

// "3" is partition 3 of disk 1, "2:1" partition 1 of disk 2.
std::string partitionRoot(const sim::MachineDir& machine, const std::string& text) {
  const std::size_t colon = text.find(':');
  const int disk = colon == std::string::npos ? 1 : std::atoi(text.substr(0, colon).c_str());
  const int number =
      std::atoi((colon == std::string::npos ? text : text.substr(colon + 1)).c_str());
  const std::string root = machine.partitionDir(disk, number);
  if (root.empty()) throw UsageError{"no partition " + text};
  return root;
}

int list(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError{"list needs a machine directory"};
  const sim::MachineDir machine(args[0]);
  const std::string root = partitionRoot(machine, args.size() > 1 ? args[1] : "1");
  for (const auto& [path, entry] : sim::takeSnapshot(root)) {
    std::cout << sim::attributeLetters(entry.attributes) << "  " << path
              << (entry.directory ? "\\" : "");
    if (!entry.directory) std::cout << "  " << entry.content.size();
    std::cout << "\n";
  }
  return 0;
}

int image(const std::vector<std::string>& args) {
  if (args.size() < 2) throw UsageError{"image needs a machine directory and an image file"};
  const sim::MachineDir machine(args[0]);
  const std::string root = partitionRoot(machine, args.size() > 2 ? args[2] : "1");
  const sim::DumpSummary summary = sim::dumpPartitionImage(root, args[1], 0);
  std::cout << args[1] << ": " << summary.files << " files, " << summary.directories
            << " directories";
  if (sim::pressOntoCdrom(machine, args[1])) std::cout << ", on the CD-ROM: read-only";
  std::cout << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
      std::cout << kUsage;
      return args.empty() ? 1 : 0;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "create") return create(args);
    if (command == "boot") return boot(args);
    if (command == "list") return list(args);
    if (command == "image") return image(args);
    throw UsageError{"unknown command " + command};
  } catch (const UsageError& error) {
    std::cerr << "pellucor-sim: " << error.text << "\n" << kUsage;
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "pellucor-sim: " << error.what() << "\n";
    return 1;
  }
}
