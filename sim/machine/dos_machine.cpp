#include "dos_machine.h"

namespace sim {

void letterDosDrives(DosMachine& dos) {
  dos.fs.mount('A', dos.floppyDir);
  std::string lettered = "DOS drives: A: boot image";
  // The first primary partition DOS can read, then the logical drives, then
  // the other primary partitions, each in partition order.
  std::vector<DriveEntry> primaries, logicals;
  for (const auto& partition : dos.machine.config().partitions()) {
    if (partition.format != PartitionFormat::kFat32) continue;
    (partition.logical ? logicals : primaries).push_back(partition);
  }
  std::vector<DriveEntry> order(primaries.begin(), primaries.begin() + (primaries.empty() ? 0 : 1));
  order.insert(order.end(), logicals.begin(), logicals.end());
  if (!primaries.empty()) order.insert(order.end(), primaries.begin() + 1, primaries.end());
  for (const auto& partition : order) {
    char letter = firstFreeLetter(dos.fs);
    if (letter == 0) break;
    dos.fs.mount(letter, dos.machine.hostDir(partition));
    lettered += std::string(", ") + letter + ": partition " + std::to_string(partition.partition) +
                (partition.logical ? " (FAT32, logical)" : " (FAT32)");
  }
  dos.fs.setCurrentDrive('A');
  dos.trace.stage(lettered);
}

char firstFreeLetter(const DosFileSystem& fs) {
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (!fs.driveRoot(letter)) return letter;
  }
  return 0;
}

}  // namespace sim
