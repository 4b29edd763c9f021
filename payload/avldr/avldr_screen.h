// The texts Avldr.bin shows while it searches the partitions for Avlgo.sys,
// read from its own bytes: a stand-in for the loader shows what the build
// shows, and follows it when the patch changes a text.
#pragma once

#include <string>
#include <string_view>

namespace pellucor {

struct AvldrScreenTexts {
  std::string fat32Label;     // "FAT32: "
  std::string ntfsLabel;      // "NTFS5: ", NTFS 3.x as Windows 2000 and later write it
  std::string fat32NotFound;  // "No AVLGO   SYS": the FAT records print the 8.3 entry
  std::string ntfsNotFound;   // "No avlgo.sys"
  std::string emptyEntry;     // "invalid or null ": an unused partition entry, an empty drive
  std::string nowhere;        // CR LF and the last word when no partition has the file
  std::string holdPrompt;     // CR LF "Press space bar to hold the screen, ..."
  std::string countdown;      // CR LF "Timeout : " and the seconds
};

// Throws G2ldrLayoutMismatch when `avldr` is not the size of g2ldr.mbr or a
// text does not end inside it.
AvldrScreenTexts readAvldrScreenTexts(std::string_view avldr);

}  // namespace pellucor
