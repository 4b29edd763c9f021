#include "boot_chain.h"

#include <filesystem>

#include "avldr_screen.h"
#include "host_files.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

// GRUB's first words when its kernel starts; they follow the first stage's
// last line.
constexpr const char* kGrubWelcome = "Welcome to GRUB!";

// The loaders write text with CR LF; the trace gets its lines without the
// trailing blanks, and without the blank lines.
void showOnScreen(const std::string& text, Trace& trace) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    const std::size_t last = line.find_last_not_of(" \r");
    if (last != std::string::npos) trace.add(TraceKind::kScreen, line.substr(0, last + 1));
    start = end + 1;
  }
}

std::string partitionTried(int partition) {
  return "\r\nTry (hd0," + std::to_string(partition - 1) + "): ";
}

bool firstStageStarts(const Payloads& payloads, const std::string& bootSectorFile, Trace& trace) {
  std::error_code ec;
  if (!fs::is_regular_file(bootSectorFile, ec)) {
    trace.add(TraceKind::kScreen,
              "I/O Error accessing boot sector file multi(0)disk(0)rdisk(0)partition(1)\\" +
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
  return true;
}

// The first stage tries the four partition entries in turn, then the
// floppy drive, each with the record for its file system, and prints what
// each finds; the texts are Avldr.bin's own. Partitions numbered above 4
// come after the four entries, where the loader tries logical drives.
// Simplified: every volume reads well, and the floppy drive is empty.
bool secondStageFound(const MachineDir& machine, const Payloads& payloads, Trace& trace) {
  const pellucor::AvldrScreenTexts texts = pellucor::readAvldrScreenTexts(payloads.avldr);
  std::string screen;
  int nextEntry = 1;
  auto emptyEntriesBefore = [&](int entry) {
    for (; nextEntry < entry && nextEntry <= 4; ++nextEntry) {
      screen += partitionTried(nextEntry) + texts.emptyEntry;
    }
    nextEntry = entry + 1;
  };
  for (const auto& partition : machine.config().partitions()) {
    emptyEntriesBefore(partition.partition);
    const bool ntfs = partition.format == PartitionFormat::kNtfs;
    screen += partitionTried(partition.partition) + (ntfs ? texts.ntfsLabel : texts.fat32Label);
    auto found = findIgnoringCase(machine.hostDir(partition), "AVLGO.SYS");
    std::error_code ec;
    if (!found || !fs::is_regular_file(*found, ec)) {
      screen += (ntfs ? texts.ntfsNotFound : texts.fat32NotFound) + "\r\n";
      continue;
    }
    if (!sameBytes(*found, payloads.avlgo)) {
      showOnScreen(screen, trace);
      trace.stage(
          "first stage: AVLGO.SYS on partition " + std::to_string(partition.partition) +
          " is not the build's Avlgo.sys; it is loaded at 2000h and what it runs is unknown");
      return false;
    }
    showOnScreen(screen + kGrubWelcome, trace);
    trace.stage("first stage: finds AVLGO.SYS on partition " + std::to_string(partition.partition) +
                " (" + formatName(partition.format) + "), loads it at 2000h");
    return true;
  }
  emptyEntriesBefore(5);
  screen += "\r\nTry (fd0): " + texts.emptyEntry;
  screen += texts.nowhere + texts.holdPrompt + texts.countdown;
  showOnScreen(screen, trace);
  trace.stage(
      "first stage: no partition holds AVLGO.SYS; after the countdown it searches again, the start "
      "goes no further");
  return false;
}

std::optional<std::string> bootImageFound(const MachineDir& machine, const Payloads& payloads,
                                          Trace& trace) {
  auto image = findIgnoringCase(machine.partitionDir(1), "GHOST.IMG");
  std::error_code ec;
  if (!image || !fs::is_regular_file(*image, ec)) {
    trace.add(TraceKind::kScreen, "error: file `/ghost.img' not found.");
    trace.stage(
        "second stage: no GHOST.IMG in the root of partition 1; the entry fails, there is no "
        "fallback entry, DOS never starts");
    return std::nullopt;
  }
  if (!sameBytes(*image, payloads.ghostImg)) {
    trace.stage(
        "second stage: GHOST.IMG on partition 1 is not the build's ghost.img; the simulation "
        "stops");
    return std::nullopt;
  }
  trace.stage(
      "second stage: loads MEMDISK with \"c=80 h=2 s=18 floppy\" and GHOST.IMG from partition 1");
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
