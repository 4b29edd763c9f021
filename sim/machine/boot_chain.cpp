#include "boot_chain.h"

#include <filesystem>

#include "host_files.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

bool firstStageStarts(const Payloads& payloads, const std::string& bootSectorFile, Trace& trace) {
  std::error_code ec;
  if (!fs::is_regular_file(bootSectorFile, ec)) {
    trace.add(TraceKind::kScreen, "I/O Error accessing boot sector file multi(0)disk(0)rdisk(0)partition(1)\\" +
                                      fs::path(bootSectorFile).filename().string());
    trace.stage("NT loader: the boot-sector file is missing on partition 1");
    return false;
  }
  if (!sameBytes(bootSectorFile, payloads.avldr)) {
    trace.stage("first stage: " + fs::path(bootSectorFile).filename().string() +
                " is not the build's Avldr.bin; what it runs is unknown, the simulation stops");
    return false;
  }
  trace.stage("first stage: Avldr.bin (the build's) runs");
  trace.add(TraceKind::kScreen, ": >> any key for menu.");
  return true;
}

bool secondStageFound(const MachineDir& machine, const Payloads& payloads, Trace& trace) {
  for (const auto& partition : machine.config().partitions()) {
    auto found = findIgnoringCase(machine.hostDir(partition), "AVLGO.SYS");
    if (!found) continue;
    std::error_code ec;
    if (!fs::is_regular_file(*found, ec)) continue;
    if (!sameBytes(*found, payloads.avlgo)) {
      trace.stage("first stage: AVLGO.SYS on partition " + std::to_string(partition.partition) +
                  " is not the build's Avlgo.sys; it is loaded at 2000h and what it runs is unknown");
      return false;
    }
    trace.stage("first stage: finds AVLGO.SYS on partition " + std::to_string(partition.partition) + " (" +
                formatName(partition.format) + "), loads it at 2000h");
    return true;
  }
  trace.add(TraceKind::kScreen, "AVLGO.SYS not found on any partition of the first hard disk");
  trace.add(TraceKind::kScreen, "Multi Boot Menu: (C).Boot CD (F).Boot FDD (H).Boot 1st HDD (M).Retry Another One (R).Reboot The System");
  trace.stage("first stage: no AVLGO.SYS; its menu waits for the user");
  return false;
}

std::optional<std::string> bootImageFound(const MachineDir& machine, const Payloads& payloads, Trace& trace) {
  auto image = findIgnoringCase(machine.partitionDir(1), "GHOST.IMG");
  std::error_code ec;
  if (!image || !fs::is_regular_file(*image, ec)) {
    trace.add(TraceKind::kScreen, "error: file `/ghost.img' not found.");
    trace.stage("second stage: no GHOST.IMG in the root of partition 1; the entry fails, there is no fallback entry, DOS never starts");
    return std::nullopt;
  }
  if (!sameBytes(*image, payloads.ghostImg)) {
    trace.stage("second stage: GHOST.IMG on partition 1 is not the build's ghost.img; the simulation stops");
    return std::nullopt;
  }
  trace.stage("second stage: loads MEMDISK with \"c=80 h=2 s=18 floppy\" and GHOST.IMG from partition 1");
  return image;
}

}  // namespace

std::optional<std::string> runBootChain(const MachineDir& machine, const Payloads& payloads,
                                        const std::string& bootSectorFile, Trace& trace) {
  if (!firstStageStarts(payloads, bootSectorFile, trace)) return std::nullopt;
  if (!secondStageFound(machine, payloads, trace)) return std::nullopt;
  return bootImageFound(machine, payloads, trace);
}

}  // namespace sim
