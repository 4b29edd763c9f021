#include "dos_machine.h"

namespace sim {

void letterDosDrives(DosMachine& dos) {
  dos.fs.mount('A', dos.floppyDir);
  std::string lettered = "DOS drives: A: boot image";
  for (const auto& partition : dos.machine.config().partitions()) {
    if (partition.format != PartitionFormat::kFat32) continue;
    char letter = firstFreeLetter(dos.fs);
    if (letter == 0) break;
    dos.fs.mount(letter, dos.machine.hostDir(partition));
    lettered += std::string(", ") + letter + ": partition " + std::to_string(partition.partition) + " (FAT32)";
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
