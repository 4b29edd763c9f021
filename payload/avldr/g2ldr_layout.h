// Where things lie in Debian's g2ldr.mbr (grub-pc-bin 2.06-13+deb12u2), and
// so in Avldr.bin: the offsets that the patch and the reading of the
// loader's screen texts share. Offsets are from the start of the file.
#pragma once

#include <cstddef>

namespace pellucor::g2ldr {

// g2ldr.mbr and Avldr.bin alike: 16 sectors of 512 bytes.
constexpr std::size_t kSize = 8192;

// The four boot records; the first 1 KiB is the code that tries each
// partition with the record for its file system.
constexpr std::size_t kFat32Record = 0x400;
constexpr std::size_t kFat16Record = 0x600;
constexpr std::size_t kExt2Record = 0x800;
constexpr std::size_t kNtfsRecord = 0xA00;

// The header's flags byte: 80h, the search ends with kNowhereText and a
// countdown rather than kHaltText.
constexpr std::size_t kFlags = 0x02;
// The header's countdown, in seconds.
constexpr std::size_t kCountdownSeconds = 0x03;

// NUL-terminated texts. The records' not-found messages are "No " and the
// name field.
constexpr std::size_t kFat32NotFoundText = kFat32Record + 0x1B8;
constexpr std::size_t kNtfsNotFoundText = kNtfsRecord + 0x1D7;
constexpr std::size_t kHoldKeyText = 0x1C70;     // CR LF "Press space bar"
constexpr std::size_t kCountdownText = 0x1CC2;   // CR LF "Timeout : "
constexpr std::size_t kNowhereText = 0x1D0E;     // CR LF "Cannot find GRLDR."
constexpr std::size_t kHoldPromptText = 0x1D23;  // " to hold the screen, ..."
constexpr std::size_t kHaltText = 0x1E73;        // CR LF "Error: Cannot find GRLDR in all ..."
constexpr std::size_t kNtfsLabelText = 0x1EDE;   // "NTFS5: "
constexpr std::size_t kFat32LabelText = 0x1EEF;  // "FAT32: "
constexpr std::size_t kEmptyEntryText = 0x1F20;  // "invalid or null "

// The instruction that prints kNowhereText: mov si,1D0Eh.
constexpr std::size_t kNowherePrint = 0x1A75;

}  // namespace pellucor::g2ldr
