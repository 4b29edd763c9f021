// How the disk's partition table is asked for: the _EX layout through a
// handle with no access rights (its code is FILE_ANY_ACCESS), the older
// layout through a handle of its own with read access only where the first
// does not answer, and nothing when neither does.
// clang-format off
#include <windows.h>
#include <winioctl.h>
// clang-format on
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/volumes.h"

namespace pellucor::test {
namespace {

using Call = std::tuple<std::string, std::uint32_t, std::uint32_t>;  // device, access, code

// Two MBR partitions in the _EX layout's bytes, as the system lays them out.
std::vector<unsigned char> twoPartitionLayoutEx() {
  const std::size_t size =
      offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry) + 2 * sizeof(PARTITION_INFORMATION_EX);
  std::vector<unsigned char> bytes(size);
  auto* info = reinterpret_cast<DRIVE_LAYOUT_INFORMATION_EX*>(bytes.data());
  info->PartitionStyle = PARTITION_STYLE_MBR;
  info->PartitionCount = 2;
  const struct {
    std::int64_t offset;
    DWORD number;
    BYTE type;
  } entries[] = {{32256, 1, 0x07}, {1073741824, 2, 0x0C}};
  for (int i = 0; i < 2; ++i) {
    PARTITION_INFORMATION_EX& entry = info->PartitionEntry[i];
    entry.PartitionStyle = PARTITION_STYLE_MBR;
    entry.StartingOffset.QuadPart = entries[i].offset;
    entry.PartitionNumber = entries[i].number;
    entry.Mbr.PartitionType = entries[i].type;
  }
  return bytes;
}

TEST(DiskLayout, AsksEachCodeWithTheLeastAccessItNeeds) {
  std::vector<Call> calls;
  const auto answeringNothing =
      [&calls](const std::string& device, std::uint32_t access,
               std::uint32_t code) -> std::optional<std::vector<unsigned char>> {
    calls.emplace_back(device, access, code);
    return std::nullopt;
  };
  // Neither answers: no table, and the run judges without it.
  EXPECT_EQ(diskLayout(1, answeringNothing), std::nullopt);
  const std::vector<Call> both = {
      {"\\\\.\\PhysicalDrive1", 0u, static_cast<std::uint32_t>(IOCTL_DISK_GET_DRIVE_LAYOUT_EX)},
      {"\\\\.\\PhysicalDrive1", static_cast<std::uint32_t>(GENERIC_READ),
       static_cast<std::uint32_t>(IOCTL_DISK_GET_DRIVE_LAYOUT)}};
  EXPECT_EQ(calls, both);

  // The _EX layout answers through the handle without rights: no second open.
  calls.clear();
  const auto answeringEx = [&calls](
                               const std::string& device, std::uint32_t access,
                               std::uint32_t code) -> std::optional<std::vector<unsigned char>> {
    calls.emplace_back(device, access, code);
    if (code == IOCTL_DISK_GET_DRIVE_LAYOUT_EX && access == 0) return twoPartitionLayoutEx();
    return std::nullopt;
  };
  const auto layout = diskLayout(0, answeringEx);
  ASSERT_TRUE(layout.has_value());
  ASSERT_EQ(layout->size(), 2u);
  EXPECT_EQ((*layout)[1].partitionNumber, 2u);
  EXPECT_EQ((*layout)[1].startingOffset, 1073741824u);
  EXPECT_EQ((*layout)[1].mbrType, std::optional<std::uint8_t>(0x0C));
  EXPECT_EQ(calls.size(), 1u);
}

// A volume's disk extents, for the dynamic-disk rule: the volume opened
// with no access rights (the code is FILE_ANY_ACCESS), the count read from
// the answer's first field; nothing when the volume does not answer.
TEST(VolumeDiskExtents, AskedWithNoAccessAndCountedFromTheAnswer) {
  std::vector<Call> calls;
  VOLUME_DISK_EXTENTS twoDisks{};
  twoDisks.NumberOfDiskExtents = 2;
  const auto answering = [&calls, &twoDisks](
                             const std::string& device, std::uint32_t access,
                             std::uint32_t code) -> std::optional<std::vector<unsigned char>> {
    calls.emplace_back(device, access, code);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&twoDisks);
    return std::vector<unsigned char>(bytes, bytes + sizeof twoDisks);
  };
  EXPECT_EQ(volumeDiskExtentCount('H', answering), 2u);
  EXPECT_EQ(
      calls,
      (std::vector<Call>{
          {"\\\\.\\H:", 0u, static_cast<std::uint32_t>(IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS)}}));
  const auto answeringNothing = [](const std::string&, std::uint32_t,
                                   std::uint32_t) -> std::optional<std::vector<unsigned char>> {
    return std::nullopt;
  };
  EXPECT_EQ(volumeDiskExtentCount('H', answeringNothing), std::nullopt);
}

}  // namespace
}  // namespace pellucor::test
