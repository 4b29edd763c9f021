#include "g2ldr_patch.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "g2ldr_layout.h"

namespace pellucor {
namespace {

using namespace std::string_view_literals;
using namespace g2ldr;

struct KeptBytes {
  const char* what;
  std::size_t offset;
  std::string_view bytes;
};

struct Edit {
  const char* what;
  std::size_t offset;
  std::string_view before;
  std::string_view after;
};

// Bytes the patch leaves alone but whose meaning it depends on.
constexpr KeptBytes kKept[] = {
    // Each record's own note of its name field (offset in the low 11 bits,
    // room in the high 5), as grub-ntldr-img reads it: 11 bytes at 1BBh and
    // 1CDh, 13 at 1E0h, 7 at 1DAh.
    {"FAT32 record, name field note", kFat32Record + 0x1EC, "\xBB\x59"sv},
    {"FAT16 record, name field note", kFat16Record + 0x1EC, "\xCD\x59"sv},
    {"ext2 record, name field note", kExt2Record + 0x1EE, "\xE0\x69"sv},
    {"NTFS record, name field note", kNtfsRecord + 0x1EC, "\xDA\x39"sv},
    // The far address the file is loaded at, 2000:0000: g2hdr.img at the
    // start of Avlgo.sys only works from there.
    {"FAT32 record, load address", kFat32Record + 0x1E8, "\x00\x00\x00\x20"sv},
    {"FAT16 record, load address", kFat16Record + 0x1E8, "\x00\x00\x00\x20"sv},
    {"NTFS record, load address", kNtfsRecord + 0x1E8, "\x00\x00\x00\x20"sv},
    // The NTFS record's texts in front of the name: the error digit with its
    // NUL, and the "No " its not-found message prints before the name.
    {"NTFS record, message texts", kNtfsRecord + 0x1D5, "0\0No "sv},
    // The message print (mov si,7DD5h) that the failure path goes on to.
    {"NTFS record, message print", kNtfsRecord + 0x1EE, "\xBE\xD5\x7D"sv},
    // The search code's end when no partition has the file: with flag 80h
    // it prints the text at 1D0Eh (mov si,1D0Eh) and counts down; the other
    // end, the "Error: Cannot find GRLDR in all devices" halt, is not taken.
    {"header flags", kFlags, "\x80"sv},
    {"print of the not-found text", kNowherePrint, "\xBE\x0E\x1D"sv},
};

constexpr Edit kEdits[] = {
    // The FAT records compare 11-byte 8.3 directory entries.
    {"FAT32 record, name field", kFat32Record + 0x1BB, "G2LDR      "sv, "AVLGO   SYS"sv},
    {"FAT16 record, name field", kFat16Record + 0x1CD, "G2LDR      "sv, "AVLGO   SYS"sv},
    // The ext2 record compares the exact name, NUL-terminated, in 13 bytes.
    {"ext2 record, name field", kExt2Record + 0x1E0, "g2ldr\0\0\0\0\0\0\0\0"sv,
     "avlgo.sys\0\0\0\0"sv},
    // The NTFS record lowers the on-disk name's capitals and compares it with
    // a lower-case, NUL-terminated name, but has room for only 7 bytes. The
    // 10 of "avlgo.sys" run on over the failure path, the instruction
    // `add [bp+1D5h],al` (00 86 D5 01) at 1E2h that error exits jump to,
    // which writes the error digit. There, "s" and the NUL decode as
    // `jnc $+2`, which goes on whatever the flags; the next two bytes become
    // `jmp short 1EEh`, the message print the old path went on to. An error
    // in an NTFS volume now always shows as "0"; the not-found message still
    // reads "No avlgo.sys" and the search goes on to the next partition.
    {"NTFS record, name field and failure path", kNtfsRecord + 0x1DA,
     // 1DAh "g2ldr" in its 7 bytes, 1E1h a spare NUL, 1E2h add [bp+1D5h],al
     "g2ldr\0\0"
     "\0"
     "\x00\x86\xD5\x01"sv,
     // 1DAh "avlgo.sys" and its NUL up to 1E3h, 1E4h jmp short 1EEh
     "avlgo.sys\0"
     "\xEB\x08"sv},
    // The search code's last word when no partition has the file names the
    // file the user may look for, in the same 18 characters.
    {"not-found text", kNowhereText, "\r\nCannot find GRLDR.\0"sv, "\r\nAvlgo.sys missing.\0"sv},
};

constexpr bool editsKeepTheirSize() {
  for (const Edit& edit : kEdits) {
    if (edit.before.size() != edit.after.size()) return false;
  }
  return true;
}
static_assert(editsKeepTheirSize(), "an edit overwrites exactly the bytes it checks");

std::string hexBytes(std::string_view bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X ", byte);
    text += digits;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::string offsetText(std::size_t offset) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04zX", offset);
  return text;
}

void expectBytes(const std::vector<unsigned char>& image, const char* what, std::size_t offset,
                 std::string_view expected) {
  const std::string_view found(reinterpret_cast<const char*>(image.data()) + offset,
                               expected.size());
  if (found != expected) {
    throw G2ldrLayoutMismatch(std::string("not the g2ldr.mbr this patch was made for: ") + what +
                              " at " + offsetText(offset) + " should be " + hexBytes(expected) +
                              " but is " + hexBytes(found));
  }
}

}  // namespace

void patchG2ldr(std::vector<unsigned char>& image) {
  if (image.size() != kSize) {
    throw G2ldrLayoutMismatch("not the g2ldr.mbr this patch was made for: it should be " +
                              std::to_string(kSize) + " bytes but is " +
                              std::to_string(image.size()));
  }
  for (const KeptBytes& kept : kKept) expectBytes(image, kept.what, kept.offset, kept.bytes);
  for (const Edit& edit : kEdits) expectBytes(image, edit.what, edit.offset, edit.before);

  for (const Edit& edit : kEdits) {
    std::copy(edit.after.begin(), edit.after.end(), image.begin() + edit.offset);
  }
}

}  // namespace pellucor
