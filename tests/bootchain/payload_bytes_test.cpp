// What the build must make of the two loaders, held against the Debian files
// they come from: Avldr.bin is g2ldr.mbr with only its four name fields and
// its last message changed, and Avlgo.sys starts with g2hdr.img.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PatchedField {
  const char* what;
  std::size_t offset;
  std::string bytes;
};

// Offsets in the file; each boot record is one sector of it.
const PatchedField kNameFields[] = {
    {"FAT32 record (8.3 entry)", 0x400 + 0x1BB, "AVLGO   SYS"},
    {"FAT16 record (8.3 entry)", 0x600 + 0x1CD, "AVLGO   SYS"},
    {"ext2 record", 0x800 + 0x1E0, std::string("avlgo.sys\0", 10)},
    // The name runs on over the failure path, which then jumps straight to
    // the message print at 1EEh.
    {"NTFS record", 0xA00 + 0x1DA, std::string("avlgo.sys\0\xEB\x08", 12)},
};

// What the search code prints when no partition has the file, in the room of
// "Cannot find GRLDR.".
const PatchedField kLastMessage = {"search code's last message", 0x1D0E,
                                   std::string("\r\nAvlgo.sys missing.\0", 21)};

class AvldrBin : public testing::Test {
 protected:
  const std::string avldr = readFile(AVLDR_BIN_PATH);
  const std::string g2ldr = readFile(G2LDR_MBR_PATH);
};

TEST_F(AvldrBin, IsSixteenSectorsLikeG2ldr) {
  EXPECT_EQ(avldr.size(), 8192u);
  EXPECT_EQ(avldr.size(), g2ldr.size());
}

TEST_F(AvldrBin, EveryBootRecordLooksForAvlgoSys) {
  for (const PatchedField& field : kNameFields) {
    EXPECT_EQ(avldr.substr(field.offset, field.bytes.size()), field.bytes) << field.what;
  }
}

TEST_F(AvldrBin, ItsLastMessageNamesAvlgoSys) {
  EXPECT_EQ(avldr.substr(kLastMessage.offset, kLastMessage.bytes.size()), kLastMessage.bytes);
}

TEST_F(AvldrBin, DiffersFromG2ldrOnlyInTheNameFieldsAndTheLastMessage) {
  ASSERT_EQ(avldr.size(), g2ldr.size());
  auto inField = [](std::size_t at, const PatchedField& field) {
    return at >= field.offset && at < field.offset + field.bytes.size();
  };
  for (std::size_t at = 0; at < avldr.size(); ++at) {
    if (avldr[at] == g2ldr[at]) continue;
    bool patched = inField(at, kLastMessage);
    for (const PatchedField& field : kNameFields) patched = patched || inField(at, field);
    EXPECT_TRUE(patched) << "changed byte at offset 0x" << std::hex << at;
  }
}

TEST(AvlgoSys, StartsWithG2hdr) {
  const std::string avlgo = readFile(AVLGO_SYS_PATH);
  const std::string g2hdr = readFile(G2HDR_IMG_PATH);
  ASSERT_EQ(g2hdr.size(), 512u);
  ASSERT_GT(avlgo.size(), g2hdr.size());
  EXPECT_EQ(avlgo.substr(0, g2hdr.size()), g2hdr);
}

}  // namespace
