// The imaging tool's stand-in: its command lines, its image file, and what
// it does with partitions on a machine.
#include "programs/ghost.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "dos/dos_attributes.h"
#include "dos/host_file_system.h"
#include "host/host_files.h"
#include "machine/disk_snapshot.h"
#include "machine/dos_machine.h"
#include "machine/temp_dir.h"
#include "machine_fixture.h"
#include "programs/ghost_command_line.h"
#include "programs/ghost_image.h"
#include "programs/image_spans.h"
#include "scenarios.h"
#include "sized_mount.h"
#include "staging/backup_outcome.h"

namespace fs = std::filesystem;

namespace sim::testing {
namespace {

constexpr unsigned kRHS = kReadOnly | kHidden | kSystem;

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> result;
  std::istringstream in(line);
  std::string word;
  while (in >> word) result.push_back(word);
  return result;
}

TEST(GhostCommandLine, TheLinesTheScriptsHold) {
  std::string error;
  auto dump = parseGhostCommandLine(
      words("-nousb -clone,mode=pdump,src=1:1,dst=1:2\\Ghost\\SysBak.gho -z9 -sure -fro"), error);
  ASSERT_TRUE(dump) << error;
  EXPECT_EQ(dump->mode, GhostCommand::Mode::kPartitionDump);
  EXPECT_EQ(dump->source.partition, 1);
  EXPECT_EQ(dump->destination.partition, 2);
  EXPECT_EQ(dump->destination.file, "\\Ghost\\SysBak.gho");
  EXPECT_EQ(dump->compression, 9);
  EXPECT_TRUE(dump->sure && dump->forceBadClusters && dump->noUsb);
  EXPECT_FALSE(dump->rebootAfter);

  auto load = parseGhostCommandLine(
      words("-nousb -clone,mode=pload,src=1:24\\backup\\xp.gho:1,dst=1:1 -sure -rb"), error);
  ASSERT_TRUE(load) << error;
  EXPECT_EQ(load->mode, GhostCommand::Mode::kPartitionLoad);
  EXPECT_EQ(load->source.partition, 24);
  EXPECT_EQ(load->source.file, "\\backup\\xp.gho");
  EXPECT_EQ(load->source.imagePartition, 1);
  EXPECT_EQ(load->destination.partition, 1);
  EXPECT_TRUE(load->rebootAfter);
}

TEST(GhostCommandLine, RejectedLines) {
  for (const char* line : {"-clone,mode=pdump,src=1:1", "-clone,mode=copy,src=1,dst=2",
                           "-clone,mode=pload,src=x:2,dst=1:1",
                           "-clone,mode=pdump,src=1:1,dst=1:2\\a.gho -bogus", "-sure", ""}) {
    SCOPED_TRACE(line);
    std::string error;
    EXPECT_FALSE(parseGhostCommandLine(words(line), error));
    EXPECT_FALSE(error.empty());
  }
}

class GhostImage : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(fs::path(source.path()) / "ghost" / "empty");
    put("boot.ini", "[boot loader]\r\n", kRHS);
    put("ghost/ghost.exe", std::string(70000, '\x5A'), 0);
    put("ghost/Restore.bat", "@echo off\r\n", kReadOnly);
    put("zero.len", "", kHidden);
    put("中文.txt", "utf-8 host name\r\n", kSystem);
    writeHostAttributes((fs::path(source.path()) / "ghost").string(), kHidden);
  }
  void put(const std::string& name, const std::string& bytes, unsigned attrs) const {
    const std::string host = (fs::path(source.path()) / name).string();
    writeWholeFile(host, bytes);
    writeHostAttributes(host, attrs);
  }
  std::string image() const { return (fs::path(images.path()) / "SysBak.gho").string(); }

  TempDir source{"pellucor-sim-src"};
  TempDir target{"pellucor-sim-dst"};
  TempDir images{"pellucor-sim-img"};
};

TEST_F(GhostImage, RoundTripKeepsEveryFileAndItsAttributes) {
  for (int level : {0, 9}) {
    SCOPED_TRACE(level);
    writeWholeFile((fs::path(target.path()) / "stale.txt").string(), "removed by the load");
    const DumpSummary dumped = dumpPartitionImage(source.path(), image(), level);
    EXPECT_EQ(dumped.files, 5u);
    loadPartitionImage(image(), target.path());
    EXPECT_EQ(takeSnapshot(target.path()), takeSnapshot(source.path()));
  }
}

// Any -z level gets LZ4, not gzip: a partition of some hundred MB images in
// seconds.
TEST_F(GhostImage, CompressesWithAFastCodec) {
  dumpPartitionImage(source.path(), image(), 0);
  const std::size_t plain = readWholeFile(image()).size();
  dumpPartitionImage(source.path(), image(), 9);
  const std::string packed = readWholeFile(image());
  EXPECT_EQ(packed.substr(0, 4), std::string("\x04\x22\x4d\x18", 4));  // an LZ4 frame
  EXPECT_LT(packed.size(), plain / 2);
}

// The program's Wine prefix links its windows folder into partition 1.
TEST_F(GhostImage, LinksInThePartitionAreNeitherImagedNorRemoved) {
  TempDir outside{"pellucor-sim-wine"};
  writeWholeFile((fs::path(outside.path()) / "kernel32.dll").string(), "wine's own");
  fs::create_directory_symlink(outside.path(), fs::path(source.path()) / "windows");
  fs::create_directory_symlink(outside.path(), fs::path(target.path()) / "windows");

  const DumpSummary dumped = dumpPartitionImage(source.path(), image(), 9);
  EXPECT_EQ(dumped.files, 5u);
  loadPartitionImage(image(), target.path());
  EXPECT_TRUE(fs::is_symlink(fs::path(target.path()) / "windows"));
  EXPECT_TRUE(fs::exists(fs::path(outside.path()) / "kernel32.dll"));
  EXPECT_EQ(takeSnapshot(target.path()), takeSnapshot(source.path()));
  EXPECT_EQ(takeSnapshot(target.path()).count("\\windows"), 0u);
}

// With a span size the image file and its span files hold that many bytes
// at most, all but the last one exactly; they load as one image, and a
// later dump at the same path removes the spans it does not write again.
TEST_F(GhostImage, SpansHoldTheImageAndLoadAsOne) {
  constexpr std::uint64_t kSpan = 16 * 1024;
  const DumpSummary dumped = dumpPartitionImage(source.path(), image(), 0, kSpan);
  ASSERT_GE(dumped.spans.size(), 3u);
  EXPECT_EQ(fs::file_size(image()), kSpan);
  for (std::size_t i = 0; i < dumped.spans.size(); ++i) {
    SCOPED_TRACE(dumped.spans[i]);
    EXPECT_EQ(fs::path(dumped.spans[i]).filename(), spanFileName("SysBak.gho", int(i) + 1));
    if (i + 1 < dumped.spans.size()) {
      EXPECT_EQ(fs::file_size(dumped.spans[i]), kSpan);
    }
    EXPECT_LE(fs::file_size(dumped.spans[i]), kSpan);
  }
  EXPECT_EQ(existingSpanFiles(image()), dumped.spans);
  loadPartitionImage(image(), target.path());
  EXPECT_EQ(takeSnapshot(target.path()), takeSnapshot(source.path()));

  const DumpSummary again = dumpPartitionImage(source.path(), image(), 9, kSpan);
  EXPECT_LT(again.spans.size(), dumped.spans.size());
  EXPECT_EQ(existingSpanFiles(image()), again.spans);
  for (std::size_t i = again.spans.size(); i < dumped.spans.size(); ++i) {
    EXPECT_FALSE(fs::exists(dumped.spans[i])) << dumped.spans[i];
  }
  fs::remove_all(target.path());
  fs::create_directories(target.path());
  loadPartitionImage(image(), target.path());
  EXPECT_EQ(takeSnapshot(target.path()), takeSnapshot(source.path()));
}

// A span gone: the image is damaged and the partition stays as it was.
TEST_F(GhostImage, AnImageMissingASpanLeavesThePartitionAlone) {
  const DumpSummary dumped = dumpPartitionImage(source.path(), image(), 0, 16 * 1024);
  ASSERT_GE(dumped.spans.size(), 2u);
  writeWholeFile((fs::path(target.path()) / "kept.txt").string(), "kept");
  const DiskSnapshot before = takeSnapshot(target.path());
  fs::remove(dumped.spans.back());
  EXPECT_THROW(loadPartitionImage(image(), target.path()), ImageError);
  fs::remove(dumped.spans.front());  // the others no longer follow the image
  EXPECT_THROW(loadPartitionImage(image(), target.path()), ImageError);
  EXPECT_EQ(takeSnapshot(target.path()), before);
}

// The program counts an image's spans in its space question by a rule of
// its own (isSpanFileOf); the stand-in names them by the same rule. How the
// real tool names them has not been checked.
TEST(ImageSpans, NamedByTheRuleTheProgramCountsSpansBy) {
  const struct {
    const char* image;
    int number;
    const char* span;
  } cases[] = {
      {"SysBak.gho", 1, "SYSBA001.GHS"},    {"SysBak.gho", 999, "SYSBA999.GHS"},
      {"SysBak.gho", 1000, "SYSB1000.GHS"}, {"Xp.gho", 2, "XP002.GHS"},
      {"ABCDEFGH.GHO", 12, "ABCDE012.GHS"}, {"SystemBackup.gho", 3, "SYSTE003.GHS"},
      {"Win.XP.gho", 1, "WIN.X001.GHS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.image) + " " + std::to_string(c.number));
    EXPECT_EQ(spanFileName(c.image, c.number), c.span);
    EXPECT_TRUE(pellucor::isSpanFileOf(c.image, spanFileName(c.image, c.number)));
    EXPECT_FALSE(pellucor::isSpanFileOf("Other.gho", spanFileName(c.image, c.number)));
  }
}

TEST_F(GhostImage, NotAnImageLeavesThePartitionAlone) {
  writeWholeFile((fs::path(target.path()) / "kept.txt").string(), "kept");
  const DiskSnapshot before = takeSnapshot(target.path());
  writeWholeFile(image(), std::string(1000, '\0'));
  EXPECT_THROW(loadPartitionImage(image(), target.path()), ImageError);
  dumpPartitionImage(source.path(), image(), 9);
  const std::string whole = readWholeFile(image());
  writeWholeFile(image(), whole.substr(0, whole.size() / 2));  // cut short
  EXPECT_THROW(loadPartitionImage(image(), target.path()), ImageError);
  EXPECT_EQ(takeSnapshot(target.path()), before);
}

TEST_F(GhostImage, AnImageCannotReachOutsideThePartition) {
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  ASSERT_EQ(archive_write_open_filename(a, image().c_str()), ARCHIVE_OK);
  for (const char* name : {"PELLUCOR-SIM-IMAGE", "../escaped.txt"}) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name);
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, 1);
    archive_write_header(a, entry);
    archive_write_data(a, "x", 1);
    archive_entry_free(entry);
  }
  archive_write_close(a);
  archive_write_free(a);
  EXPECT_THROW(loadPartitionImage(image(), target.path()), ImageError);
  EXPECT_FALSE(fs::exists(fs::path(target.path()).parent_path() / "escaped.txt"));
}

// The stand-in on a machine of two FAT32 partitions.
class GhostOnMachine : public ::testing::Test {
 protected:
  void SetUp() override { fs.mount('C', machine.partitionDir(1)); }
  int run(const std::string& line) {
    DosMachine dos(machine.machine(), fs, trace, user, machine.partitionDir(1));
    std::string output;
    ProgramContext ctx{fs, env, output, line, words(line), ""};
    return runGhost(dos, ctx);
  }

  MachineFixture machine{"FF"};
  HostFileSystem fs;
  std::map<std::string, std::string> env;
  ScriptedUser user;
  Trace trace;
};

TEST_F(GhostOnMachine, ErrorsAreShownAndChangeNoPartition) {
  machine.makeDirectory(2, "\\Ghost");
  machine.write(2, "\\Ghost\\junk.gho", "not an image");
  machine.makeDirectory(2, "\\Ghost\\Taken.gho");
  machine.write(2, "\\Ghost\\Taken.gho\\inside.txt", "kept");
  struct ErrorCase {
    const char* line;
    const char* shown;
  };
  const ErrorCase cases[] = {
      {"-clone,mode=pdump,src=1:1,dst=1:3\\a.gho -sure", "Invalid destination partition 1:3"},
      {"-clone,mode=pdump,src=1:1,dst=1:2\\NoDir\\a.gho -sure", "Path not found"},
      {"-clone,mode=pdump,src=1:1,dst=1:1\\a.gho -sure",
       "cannot be written to the partition being imaged"},
      {"-clone,mode=pdump,src=2:1,dst=1:2\\Ghost\\a.gho -sure", "Invalid source disk 2"},
      {"-clone,mode=pload,src=1:2\\Ghost\\none.gho:1,dst=1:1 -sure -rb",
       "Unable to open image file"},
      {"-clone,mode=pload,src=1:2\\Ghost\\junk.gho:1,dst=1:1 -sure -rb", "Invalid image file"},
      {"-clone,mode=pload,src=1:2\\Ghost\\junk.gho,dst=1:1 -sure -rb",
       "No source partition was specified from image"},
      {"-clone,mode=pload,src=1:2\\Ghost\\junk.gho:2,dst=1:1 -sure -rb",
       "Invalid image source partition"},
      {"-clone,mode=pload,src=1:1\\x.gho:1,dst=1:1 -sure -rb", "lies on the destination partition"},
      // the image's name is taken by a folder
      {"-clone,mode=pdump,src=1:1,dst=1:2\\Ghost\\Taken.gho -sure", "names a directory"},
  };
  const DiskSnapshot one = machine.snapshot(1);
  const DiskSnapshot two = machine.snapshot(2);
  for (const auto& row : cases) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(run(row.line), 1);
    EXPECT_TRUE(trace.contains(TraceKind::kScreen, row.shown));
  }
  EXPECT_EQ(machine.snapshot(1), one);
  EXPECT_EQ(machine.snapshot(2), two);
}

// The tool's documentation promises to replace an image, not a read-only,
// hidden or system one: such an image stays as it is.
TEST_F(GhostOnMachine, AReadOnlyHiddenOrSystemImageIsNotReplaced) {
  machine.makeDirectory(2, "\\Ghost");
  for (const unsigned attributes : {unsigned{kReadOnly}, unsigned{kHidden}, unsigned{kSystem}}) {
    SCOPED_TRACE(attributes);
    machine.write(2, "\\Ghost\\SysBak.gho", "old image", attributes);
    EXPECT_EQ(run("-nousb -clone,mode=pdump,src=1:1,dst=1:2\\Ghost\\SysBak.gho -z9 -sure -fro"), 1);
    EXPECT_TRUE(trace.contains(TraceKind::kScreen, "Unable to replace the image file"));
    EXPECT_EQ(machine.read(2, "\\Ghost\\SysBak.gho"), "old image");
    EXPECT_EQ(machine.attributes(2, "\\Ghost\\SysBak.gho"), attributes);
  }
}

// The image disk fills during the dump: the tool ends with an error, and
// the cut-off image stays under the full name (the worse case).
TEST_F(GhostOnMachine, AFullImageDiskLeavesTheCutOffImageAndAnError) {
  SizedMount small(machine.partitionDir(2), 256 * 1024);
  machine.makeDirectory(2, "\\Ghost");
  std::mt19937 random(7);
  std::string noise(1 << 20, '\0');
  for (auto& byte : noise) byte = static_cast<char>(random());
  machine.write(1, "\\noise.bin", noise);  // no codec makes it fit
  const DiskSnapshot one = machine.snapshot(1);

  EXPECT_EQ(run("-nousb -clone,mode=pdump,src=1:1,dst=1:2\\Ghost\\SysBak.gho -z9 -sure -fro"), 1);
  EXPECT_TRUE(trace.contains(TraceKind::kScreen,
                             "Ghost error: Unable to write the image file: the destination disk "
                             "is full"));
  EXPECT_TRUE(trace.contains(TraceKind::kStage, "the cut-off image"));
  EXPECT_FALSE(trace.contains(TraceKind::kScreen, "Dump Completed Successfully"));
  ASSERT_TRUE(machine.exists(2, "\\Ghost\\SysBak.gho"));
  const std::string cut = machine.hostPath(2, "\\Ghost\\SysBak.gho");
  EXPECT_GT(fs::file_size(cut), 0u);
  EXPECT_THROW(loadPartitionImage(cut, machine.partitionDir(1)), ImageError);
  EXPECT_EQ(machine.snapshot(1), one);
}

// DOS's clock off from Windows' time: FAT keeps the local time DOS gave
// the image, so Windows sees it that far off; on NTFS the host's time stays
// (what the DOS tools make of the clock there is not known).
TEST(GhostDosClock, AnImageOnFatCarriesTheDosClocksTime) {
  const struct {
    const char* layout;
    std::int64_t offset;
    std::int64_t shift;  // of the image's time from now, in seconds
  } cases[] = {{"FF", -3600, -3600}, {"FF", 3600, 3600}, {"FF", 0, 0}, {"FN", -3600, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.offset));
    CreateOptions options;
    options.drives = drivesFrom(c.layout);
    options.dosClockOffsetSeconds = c.offset;
    MachineFixture machine(options);
    machine.makeDirectory(2, "\\Ghost");
    HostFileSystem dosFiles;
    std::map<std::string, std::string> env;
    ScriptedUser user;
    Trace trace;
    DosMachine dos(machine.machine(), dosFiles, trace, user, machine.partitionDir(1));
    std::string output;
    const std::string line = "-clone,mode=pdump,src=1:1,dst=1:2\\Ghost\\SysBak.gho -z9 -sure";
    ProgramContext ctx{dosFiles, env, output, line, words(line), ""};
    ASSERT_EQ(runGhost(dos, ctx), 0) << traceText(trace);

    const auto written = fs::last_write_time(machine.hostPath(2, "\\Ghost\\SysBak.gho"));
    const auto shift =
        std::chrono::duration_cast<std::chrono::seconds>(written - fs::file_time_type::clock::now())
            .count();
    EXPECT_NEAR(static_cast<double>(shift), static_cast<double>(c.shift), 120.0);
  }
}

TEST_F(GhostOnMachine, DumpStaysOnScreenLoadWithRbRestarts) {
  machine.makeDirectory(2, "\\Ghost");
  machine.write(2, "\\Ghost\\SysBak.gho", "old image");  // replaced
  EXPECT_EQ(run("-nousb -clone,mode=pdump,src=1:1,dst=1:2\\ghost\\sysbak.gho -z9 -sure -fro"), 0);
  EXPECT_TRUE(trace.contains(TraceKind::kStage, "the user presses Continue and quits it"));
  EXPECT_NE(machine.read(2, "\\Ghost\\SysBak.gho"), "old image");
  EXPECT_EQ(machine.attributes(2, "\\Ghost\\SysBak.gho"), 0u);
  const DiskSnapshot dumped = machine.snapshot(1);

  machine.write(1, "\\new.txt", "after the dump");
  EXPECT_THROW(run("-nousb -clone,mode=pload,src=1:2\\Ghost\\SysBak.gho:1,dst=1:1 -sure -rb"),
               MachineRestart);
  EXPECT_EQ(machine.snapshot(1), dumped);
}

}  // namespace
}  // namespace sim::testing
