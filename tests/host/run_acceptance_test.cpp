// The one judgement of a run, on machines described by tables: every rule
// in the order a run applies it, for a backup, a restore from a hard disk,
// a restore from a CD and a copy's destination.
#include "staging/run_acceptance.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/host/fake_run_facts.h"

namespace pellucor::test {
namespace {

using R = RefusalReason;

// The common PC plus an image and a folder on D:, an image on the CD at E:
// and a removable G:.
FakeRunFacts machine() {
  FakeRunFacts facts = commonMachine();
  facts.drives['G'] = removable();
  facts.drives['F'] = diskVolume(0, 3);
  facts.layouts[0].push_back(mbr(3, 3, kFat32));
  facts.files = {"F:\\Ghost\\Twin.gho",   "C:\\Ghost\\OnC.gho", "D:\\Ghost\\SysBak.gho",
                 "E:\\Ghost\\SysBak.gho", "E:\\my backup.gho",  "E:\\NUL.gho"};
  facts.directories = {"D:\\Ghost\\Dir.gho", "D:\\Ghost"};
  return facts;
}

std::string describe(const std::optional<Refusal>& refusal) {
  if (!refusal) return "accepted";
  std::string text = std::to_string(static_cast<int>(refusal->reason));
  if (refusal->letter) text += std::string(" at ") + refusal->letter;
  if (!refusal->name.empty()) text += " for \"" + refusal->name + "\"";
  return text;
}
std::string expect(R reason, char letter = 0) { return describe(Refusal{reason, letter, {}}); }
std::string expectName(R reason, const std::string& name) {
  return describe(Refusal{reason, 0, name});
}
const std::string kAccepted = "accepted";

// A path with `belowRoot` bytes after "D:\".
std::string pathBelowD(std::size_t belowRoot) {
  return "D:\\" + std::string(belowRoot - 4, 'a') + ".gho";
}

TEST(RunAcceptance, EachPathIsJudgedByTheRulesOfItsRole) {
  const auto backup = ImageRole::BackupTarget;
  const auto restore = ImageRole::RestoreSource;
  const auto copy = ImageRole::CopyDestination;
  const struct {
    std::string path;
    ImageRole role;
    std::string expected;
  } cases[] = {
      {"D:\\Ghost\\SysBak.gho", backup, kAccepted},
      {"d:\\ghost\\new.gho", backup, kAccepted},
      {"", backup, expect(R::EmptyPath)},
      {"D:SysBak.gho", backup, expect(R::NotRootedOnDrive)},
      {"\\\\server\\share\\SysBak.gho", backup, expect(R::NotRootedOnDrive)},
      {"D:\\备份\\SysBak.gho", backup, expect(R::DoubleByte)},
      {"D:\\my ghost\\SysBak.gho", backup, expect(R::DosUnsafeCharacter)},
      {"D:\\100%\\SysBak.gho", backup, expect(R::DosUnsafeCharacter)},
      {"D:\\Ghost\\Dir.gho", backup, expect(R::NamesFolder)},
      {"D:\\Ghost\\Dir.gho", restore, expect(R::NamesFolder)},
      {"D:\\Ghost\\Dir.gho", copy, expect(R::NamesFolder)},
      {"D:\\Ghost\\NUL.gho", backup, expectName(R::DosDeviceName, "NUL.gho")},
      {"D:\\Ghost\\con", backup, expectName(R::DosDeviceName, "con")},
      {"D:\\Ghost\\NUL.gho", copy, expectName(R::DosDeviceName, "NUL.gho")},
      // Names DOS reads otherwise than Windows, in any role.
      {"D:\\AUX\\SysBak.gho", backup, expectName(R::DosDeviceFolder, "AUX")},
      {"D:\\Ghost\\..\\SysBak.gho", restore, expectName(R::DotFolder, "..")},
      {"D:\\Ghost\\.gho", copy, expectName(R::EmptyFileName, ".gho")},
      {"D:\\Ghost.\\SysBak.gho", backup, expectName(R::TrailingDotOrBlank, "Ghost.")},
      {"E:\\Ghost \\SysBak.gho", restore, expectName(R::TrailingDotOrBlank, "Ghost ")},
      {"G:\\Ghost\\SysBak.gho", backup, expect(R::NotFixedDrive, 'G')},
      {"E:\\Ghost\\SysBak.gho", backup, expect(R::NotFixedDrive, 'E')},
      {"C:\\Ghost\\SysBak.gho", backup, expect(R::NamesDriveC)},
      {"c:\\Ghost\\SysBak.gho", backup, expect(R::NotOnImagingDrive, 'C')},
      // The backup's script finds the image by its path below the root.
      {"D:\\Ghost\\Twin.gho", backup, expect(R::SamePathOnAnotherDrive, 'F')},
      {"d:\\ghost\\twin.gho", backup, expect(R::SamePathOnAnotherDrive, 'F')},
      {"D:\\Ghost\\OnC.gho", backup, expect(R::SamePathOnAnotherDrive, 'C')},
      {"D:\\Ghost\\Twin.gho", restore, expect(R::ImageMissing)},
      {"E:\\Ghost\\SysBak.gho", copy, expect(R::NotOnImagingDrive, 'E')},
      {pathBelowD(44), backup, kAccepted},
      {pathBelowD(45), backup, expect(R::LineTooLong)},
      // A restore from a hard disk: the image must be there and be reached.
      {"D:\\Ghost\\SysBak.gho", restore, kAccepted},
      {"D:\\Ghost\\Missing.gho", restore, expect(R::ImageMissing)},
      {"C:\\Ghost\\OnC.gho", restore, expect(R::NotOnImagingDrive, 'C')},
      // A restore from a CD: the copy's destination is what the scripts
      // name, so the source is not held to the symbol check.
      {"E:\\Ghost\\SysBak.gho", restore, kAccepted},
      {"E:\\my backup.gho", restore, kAccepted},
      {"E:\\备份.gho", restore, expect(R::DoubleByte)},
      {"E:\\Ghost\\Missing.gho", restore, expect(R::ImageMissing)},
      {"E:\\NUL.gho", restore, expectName(R::DosDeviceName, "NUL.gho")},
      // The copy's destination.
      {"F:\\SysBak.gho", copy, kAccepted},
      {"F:\\my copy.gho", copy, expect(R::DosUnsafeCharacter)},
      {"G:\\SysBak.gho", copy, expect(R::NotOnImagingDrive, 'G')},
      {"C:\\SysBak.gho", copy, expect(R::NotOnImagingDrive, 'C')},
  };
  const FakeRunFacts facts = machine();
  for (const auto& c : cases) {
    EXPECT_EQ(describe(refusalOf(c.path, c.role, facts)), c.expected)
        << c.path << " as role " << static_cast<int>(c.role);
  }
}

TEST(RunAcceptance, TheMachineRulesHoldForEveryStagingAndComeAfterThePathsOwnRules) {
  const struct {
    const char* name;
    void (*change)(FakeRunFacts&);
    std::string expected;
  } machines[] = {
      {"no boot.ini", [](FakeRunFacts& f) { f.bootIni = false; }, expect(R::NoBootIni)},
      {"a boot image of stand-ins", [](FakeRunFacts& f) { f.bootImage = false; },
       expect(R::IncompleteBootImage)},
      {"Windows on partition 2",
       [](FakeRunFacts& f) {
         f.drives['C'] = diskVolume(0, 2);
         f.drives['D'] = diskVolume(0, 3);
         f.layouts[0] = {mbr(1, 1, kOemRecovery), mbr(2, 2, kNtfs), mbr(3, 3, kFat32)};
       },
       expect(R::SystemNotFirstPartition, 'C')},
      // Dynamic volumes are no partitions the boot chain or the imaging tool
      // can name.
      {"Windows on a dynamic volume", [](FakeRunFacts& f) { f.drives['C'] = dynamicVolume(); },
       expect(R::OnDynamicDisk, 'C')},
      {"Windows on a disk with a dynamic disk's database",
       [](FakeRunFacts& f) { f.layouts[0].push_back(mbr(9, 0, kDynamicDiskDatabase)); },
       expect(R::OnDynamicDisk, 'C')},
  };
  // A restore from the CD is held to them like the others.
  const struct {
    const char* path;
    ImageRole role;
  } paths[] = {{"D:\\Ghost\\SysBak.gho", ImageRole::BackupTarget},
               {"D:\\Ghost\\SysBak.gho", ImageRole::RestoreSource},
               {"E:\\Ghost\\SysBak.gho", ImageRole::RestoreSource}};
  for (const auto& m : machines) {
    for (const auto& p : paths) {
      SCOPED_TRACE(std::string(m.name) + ", " + p.path);
      FakeRunFacts facts = machine();
      m.change(facts);
      EXPECT_EQ(describe(refusalOf(p.path, p.role, facts)), m.expected);
      // The path's own rules come first.
      EXPECT_EQ(describe(refusalOf("D:\\my ghost\\x.gho", ImageRole::BackupTarget, facts)),
                expect(R::DosUnsafeCharacter));
    }
  }
  // A copy's destination is judged after the source passed them.
  FakeRunFacts noBootIni = machine();
  noBootIni.bootIni = false;
  EXPECT_EQ(describe(refusalOf("F:\\SysBak.gho", ImageRole::CopyDestination, noBootIni)),
            kAccepted);
}

// The image's volume on a dynamic disk, for every role that names it in a
// script; a fixed drive that answers neither a number nor extents (Wine's
// Z:, the host's root) is no dynamic volume.
TEST(RunAcceptance, AnImageOnADynamicVolumeIsRefusedForEveryRoleThatNamesIt) {
  FakeRunFacts facts = machine();
  facts.drives['H'] = dynamicVolume(2);
  facts.drives['Z'] = unnumberedFixed();
  facts.files.insert("H:\\SysBak.gho");
  for (const ImageRole role : {ImageRole::BackupTarget, ImageRole::RestoreSource,
                               ImageRole::CopyDestination, ImageRole::MenuImage}) {
    SCOPED_TRACE(static_cast<int>(role));
    EXPECT_EQ(describe(refusalOf("H:\\SysBak.gho", role, facts)), expect(R::OnDynamicDisk, 'H'));
  }
  EXPECT_FALSE(isOnDynamicDisk('Z', facts));
  EXPECT_FALSE(isOnDynamicDisk('D', facts));
  facts.drives['H'].extents = 0;
  EXPECT_FALSE(isOnDynamicDisk('H', facts));
}

// The start-up offer writes only Restore.bat: a restore's rules for an image
// on a fixed drive, without the backup's rule of the same path elsewhere.
TEST(RunAcceptance, TheRestoreMenusImageIsHeldToARestoresRulesFromAFixedDrive) {
  const auto menu = ImageRole::MenuImage;
  FakeRunFacts facts = machine();
  facts.files.insert("D:\\Ghost\\Twin.gho");
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {"D:\\Ghost\\SysBak.gho", kAccepted},
      {"D:\\Ghost\\Twin.gho", kAccepted},
      {"D:\\Ghost\\Missing.gho", expect(R::ImageMissing)},
      {"E:\\Ghost\\SysBak.gho", expect(R::NotFixedDrive, 'E')},
      {"C:\\Ghost\\OnC.gho", expect(R::NotOnImagingDrive, 'C')},
      {"E:\\my backup.gho", expect(R::DosUnsafeCharacter)},
      {pathBelowD(64), expect(R::ImageMissing)},
      {pathBelowD(65), expect(R::LineTooLong)},
  };
  facts.files.insert(pathBelowD(65));
  for (const auto& c : cases) {
    EXPECT_EQ(describe(refusalOf(c.path, menu, facts)), c.expected) << c.path;
  }
  // The backup of the same path is refused for F:'s file.
  EXPECT_EQ(describe(refusalOf("D:\\Ghost\\Twin.gho", ImageRole::BackupTarget, facts)),
            expect(R::SamePathOnAnotherDrive, 'F'));
}

TEST(RunAcceptance, ThePartitionRulesReachTheJudgement) {
  FakeRunFacts facts = machine();
  facts.drives['D'] = diskVolume(1, 1);
  EXPECT_EQ(describe(refusalOf("D:\\Ghost\\SysBak.gho", ImageRole::BackupTarget, facts)),
            expect(R::OnAnotherDisk, 'D'));
  facts = machine();
  facts.layouts[0] = {mbr(1, 1, kNtfs), mbr(2, 2, kHiddenNtfs), mbr(3, 3, kFat32)};
  EXPECT_EQ(describe(refusalOf("F:\\SysBak.gho", ImageRole::BackupTarget, facts)),
            expect(R::PartitionsNotCountable, 'F'));
  facts = machine();
  facts.drives['F'] = unnumberedFixed();
  EXPECT_EQ(describe(refusalOf("F:\\SysBak.gho", ImageRole::CopyDestination, facts)),
            expect(R::LetterCountUntrusted, 'E'));
}

// The path as typed, before the run appends ".gho": each name DOS would
// read otherwise than Windows writes it, with the reason it gets. The first
// four were staged once and failed only at the next start.
TEST(RunAcceptance, ThePathAsTypedIsRefusedForTheNameThatDosReadsOtherwise) {
  const struct {
    const char* typed;
    std::string expected;
  } cases[] = {
      {"D:\\AUX\\SysBak.gho", expectName(R::DosDeviceFolder, "AUX")},
      {"D:\\Ghost\\..\\SysBak.gho", expectName(R::DotFolder, "..")},
      {"D:\\Ghost\\.gho", expectName(R::EmptyFileName, ".gho")},
      {"D:\\Ghost\\SysBak.gho.", expectName(R::TrailingDotOrBlank, "SysBak.gho.")},
      {"D:\\Ghost\\SysBak.", expectName(R::TrailingDotOrBlank, "SysBak.")},
      {"D:\\Ghost\\SysBak ", expectName(R::TrailingDotOrBlank, "SysBak ")},
      {"D:\\Ghost..\\SysBak.gho", expectName(R::TrailingDotOrBlank, "Ghost..")},
      {"D:\\.\\SysBak.gho", expectName(R::DotFolder, ".")},
      {"D:\\Ghost\\.", expectName(R::DotFolder, ".")},
      {"D:\\Ghost\\", expectName(R::EmptyFileName, "")},
      {"D:\\", expectName(R::EmptyFileName, "")},
      {"D:\\Ghost\\.GHO", expectName(R::EmptyFileName, ".GHO")},
      {"D:\\com1\\x\\SysBak.gho", expectName(R::DosDeviceFolder, "com1")},
      {"D:\\Ghost\\lpt1.txt\\SysBak.gho", expectName(R::DosDeviceFolder, "lpt1.txt")},
      {"D:\\Ghost\\Clock$", expectName(R::DosDeviceName, "Clock$")},
      // The first fault from the root on is named.
      {"D:\\NUL\\..\\x.", expectName(R::DosDeviceFolder, "NUL")},
      // The form's other rules come first, as in a run.
      {"Ghost\\x.", expect(R::NotRootedOnDrive)},
      {"D:\\备份\\x.", expect(R::DoubleByte)},
      // Sound names, a suffix to come or not.
      {"D:\\Ghost\\SysBak", kAccepted},
      {"D:\\Ghost\\SysBak.gho", kAccepted},
      {"D:\\Ghost.old\\.hidden.gho", kAccepted},
      {"D:\\CONSOLE\\AUXILIARY.gho", kAccepted},
      {"D:\\..x\\a..gho", kAccepted},
  };
  const FakeRunFacts facts = machine();
  for (const auto& c : cases) {
    EXPECT_EQ(describe(pathFormRefusal(c.typed, facts)), c.expected) << c.typed;
  }
}

TEST(RunAcceptance, DosDeviceNamesInAnyCaseWithOrWithoutAnExtension) {
  for (const char* name : {"CON", "prn", "Aux", "NUL.gho", "nul.GHO", "COM1.gho", "com9", "LPT1",
                           "lpt9.x.gho", "CLOCK$.gho", "clock$"}) {
    EXPECT_TRUE(namesDosDevice(std::string("D:\\Ghost\\") + name)) << name;
  }
  for (const char* name : {"CONSOLE.gho", "NULL.gho", "COM0.gho", "COM10.gho", "LPT.gho",
                           "CLOCK.gho", "SysBak.gho", "xNUL.gho", "COMA.gho"}) {
    EXPECT_FALSE(namesDosDevice(std::string("D:\\Ghost\\") + name)) << name;
  }
  EXPECT_EQ(fileNameOf("D:\\Ghost\\SysBak.gho"), "SysBak.gho");
  EXPECT_EQ(fileNameOf("D:NUL.gho"), "NUL.gho");
}

}  // namespace
}  // namespace pellucor::test
