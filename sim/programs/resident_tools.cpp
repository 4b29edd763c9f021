#include "resident_tools.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/host_files.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

bool hasOption(const ProgramContext& ctx, const std::string& option) {
  for (const auto& arg : ctx.args) {
    if (equalsIgnoringCase(arg, option)) return true;
  }
  return false;
}

}  // namespace

int runSmartdrv(DosMachine& dos, ProgramContext& ctx) {
  if (!dos.diskCache) ctx.output += "SMARTDrive v5.02 installed.\r\n";
  dos.diskCache = true;
  return 0;
}

int runXmsdsk(DosMachine& dos, ProgramContext& ctx) {
  long sizeKb = 0;
  char letter = 0;
  for (const auto& arg : ctx.args) {
    if (!arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0]))) {
      sizeKb = std::strtol(arg.c_str(), nullptr, 10);
    } else if (arg.size() == 2 && arg[1] == ':' &&
               std::isalpha(static_cast<unsigned char>(arg[0]))) {
      letter = static_cast<char>(std::toupper(static_cast<unsigned char>(arg[0])));
    }
  }
  if (sizeKb <= 0 || letter == 0) {
    ctx.output += "XMSDSK: size and drive letter expected\r\n";
    return 1;
  }
  if (dos.ramDisk || dos.fs.driveRoot(letter)) {
    ctx.output += std::string("XMSDSK: drive ") + letter + ": is already in use\r\n";
    return 1;
  }
  dos.ramDisk.emplace("pellucor-sim-ramdisk");
  dos.fs.mount(letter, dos.ramDisk->path());
  ctx.output += "XMSDSK: " + std::to_string(sizeKb) + "K RAM disk installed as " + letter + ":\r\n";
  dos.trace.stage(std::string("XMSDSK: RAM disk ") + letter + ": (" + std::to_string(sizeKb) +
                  " KB, empty)");
  return 0;
}

int runHdpmi32(DosMachine& dos, ProgramContext& ctx) {
  if (dos.dpmiHost) {
    ctx.output += "HDPMI32: already installed\r\n";
    return 1;
  }
  dos.dpmiHost = true;
  return 0;
}

int runNdos(DosMachine& dos, ProgramContext& ctx) {
  if (!dos.dpmiHost) {
    ctx.output += "Load error: no DPMI - Get csdpmi*b.zip\r\n";
    dos.trace.stage("NDOS: no DPMI host resident; the driver does not load");
    return 1;
  }
  if (dos.fileSystemDriver) {
    ctx.output += "NDOS: the driver is already installed\r\n";
    return 1;
  }
  dos.fileSystemDriver = true;
  if (hasOption(ctx, "-lfn")) {
    ctx.output += "Dos LFN services installed\r\n";
    dos.fs.setLongNames(true);
  }
  for (const auto& arg : ctx.args) {
    if (toUpperAscii(arg).rfind("-CP:", 0) == 0) {
      auto nls = findIgnoringCase(dos.floppyDir, "NLS");
      const std::string codePage = arg.substr(4) + ".CPI";
      if (!nls || !findIgnoringCase(*nls, codePage)) ctx.output += "Can't load code page!\r\n";
    }
  }
  std::string mounted;
  if (hasOption(ctx, "-mountall")) {
    for (const auto& partition : dos.machine.config().partitions()) {
      if (partition.format != PartitionFormat::kNtfs) continue;
      const char letter = firstFreeLetter(dos.fs);
      if (letter == 0) {
        ctx.output += "Not enough free drive letters to mount all the partitions!\r\n";
        mounted += " (no free letter for " + describePartition(partition) + ")";
        break;
      }
      dos.fs.mount(letter, dos.machine.hostDir(partition));
      dos.driverLetters.push_back(letter);
      ctx.output +=
          std::string(partition.disk > 1 ? "Disk " + std::to_string(partition.disk) + " partition "
                                         : "Partition ") +
          std::to_string(partition.partition) + " mounted as " + letter + ":\r\n";
      mounted += std::string(" ") + letter + ": " + describePartition(partition) + " (NTFS)";
    }
  }
  dos.trace.stage("NDOS: file-system driver loaded;" +
                  (mounted.empty() ? std::string(" no NTFS partition mounted") : mounted));
  return 0;
}

int runXmsman(DosMachine& dos, ProgramContext& ctx) {
  if (!hasOption(ctx, "-c")) {
    ctx.output += "XMSMAN: -c unloads the IFS driver\r\n";
    return 0;
  }
  if (!dos.fileSystemDriver) {
    ctx.output += "IFS driver not installed!\r\n";
    dos.trace.stage("XMSMAN -c: IFS driver not installed!");
    return 1;
  }
  if (dos.machine.config().driverUnloadRefused) {
    ctx.output += "Access denied!\r\n";
    dos.trace.stage(
        "XMSMAN -c: Access denied! The file-system driver stays loaded: its drives keep their "
        "letters" +
        std::string(dos.fs.longNames() ? ", long names stay" : ""));
    return 1;
  }
  std::string lost;
  for (char letter : dos.driverLetters) {
    dos.fs.unmount(letter);
    lost += std::string(" ") + letter + ":";
  }
  dos.driverLetters.clear();
  dos.fileSystemDriver = false;
  dos.fs.setLongNames(false);
  // Started without -r, the DPMI host stays only until its next client
  // ends; the driver was that client, so the host leaves with it and the
  // driver cannot be loaded again without loading the host first.
  dos.dpmiHost = false;
  ctx.output += "IFS driver unloaded.\r\n";
  dos.trace.stage("XMSMAN -c: file-system driver unloaded, the DPMI host leaves with it;" +
                  (lost.empty() ? std::string(" no drive loses its letter")
                                : " its drives lose their letters:" + lost));
  return 0;
}

int runTw(DosMachine& dos, ProgramContext&) {
  dos.chineseDisplay = true;
  dos.trace.stage("TW: Chinese display system loaded (GBK texts readable)");
  return 0;
}

int runCtmouse(DosMachine& dos, ProgramContext& ctx) {
  dos.mouseDriver = true;
  ctx.output += "CuteMouse driver installed\r\n";
  return 0;
}

int runRestart(DosMachine&, ProgramContext&) { throw MachineRestart{"warm restart (RESTART.COM)"}; }

}  // namespace sim
