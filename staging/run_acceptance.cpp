#include "staging/run_acceptance.h"

#include "staging/image_path_rules.h"
#include "staging/run_rules.h"

namespace pellucor {
namespace {

Refusal because(RefusalReason reason, char letter = 0) { return Refusal{reason, letter}; }

std::optional<Refusal> fromPartitionProblem(const ImagePartition& partition) {
  switch (partition.problem) {
    case PartitionProblem::NotOnImagingDrive:
      return because(RefusalReason::NotOnImagingDrive, partition.letter);
    case PartitionProblem::OnAnotherDisk:
      return because(RefusalReason::OnAnotherDisk, partition.letter);
    case PartitionProblem::NotCountable:
      return because(RefusalReason::PartitionsNotCountable, partition.letter);
    case PartitionProblem::CountUntrusted:
      return because(RefusalReason::LetterCountUntrusted, partition.letter);
  }
  return because(RefusalReason::NotOnImagingDrive, partition.letter);
}

// Where the scripts find the image, and whether their lines fit what
// COMMAND.COM reads of a line.
std::optional<Refusal> locationRefusal(const std::string& imagePath, bool backup,
                                       const RunFacts& facts) {
  const std::string systemDrive = facts.systemDrive();
  const char systemLetter = systemDrive.empty() ? 0 : systemDrive[0];
  const ImagePartition partition = imagePartitionOf(imagePath, systemLetter, facts);
  if (!partition.number) return fromPartitionProblem(partition);
  if (longestImagingLine(*partition.number, imagePath, backup) > kBatchLineLimit) {
    return because(RefusalReason::LineTooLong);
  }
  return std::nullopt;
}

// A backup's script finds the image again by its path below the root on
// every DOS letter (DOS letters the drives otherwise than Windows), takes
// the last one that has it and changes its attributes. Where another hard
// disk drive holds the same path, the script could not tell the two apart:
// it would lock or unlock the other drive's file instead of the image.
std::optional<Refusal> samePathRefusal(const std::string& imagePath, char imageLetter,
                                       const RunFacts& facts) {
  const std::string belowDrive = imagePath.substr(2);
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (letter == imageLetter || facts.driveType(letter) != kDriveFixed) continue;
    const std::string there = std::string(1, letter) + ":" + belowDrive;
    if (facts.fileExists(there) || facts.directoryExists(there)) {
      return because(RefusalReason::SamePathOnAnotherDrive, letter);
    }
  }
  return std::nullopt;
}

// Windows must lie where the boot chain and the scripts' source look for
// it. Judged before the image's place: no other place would help.
std::optional<Refusal> systemRefusal(const RunFacts& facts) {
  const std::string systemDrive = facts.systemDrive();
  if (systemDrive.empty()) return std::nullopt;
  // The boot chain starts DOS from partition 1, and the imaging tool names
  // partitions: a dynamic volume is neither.
  if (isOnDynamicDisk(systemDrive[0], facts)) {
    return because(RefusalReason::OnDynamicDisk, upperAscii(systemDrive.substr(0, 1))[0]);
  }
  if (!systemIsFirstPartition(systemDrive[0], facts)) {
    return because(RefusalReason::SystemNotFirstPartition, systemDrive[0]);
  }
  return std::nullopt;
}

// What every staging needs to start the boot image, whatever the path.
std::optional<Refusal> bootRefusal(const RunFacts& facts) {
  if (!facts.bootIniExists()) return because(RefusalReason::NoBootIni);
  if (!facts.bootImageComplete()) return because(RefusalReason::IncompleteBootImage);
  return std::nullopt;
}

char driveLetterOf(const std::string& imagePath) {
  return imagePath.empty() ? '\0' : upperAscii(imagePath.substr(0, 1))[0];
}

}  // namespace

std::string fileNameOf(const std::string& imagePath) {
  const auto last = imagePath.find_last_of("\\:");
  return last == std::string::npos ? imagePath : imagePath.substr(last + 1);
}

bool isDosDeviceName(const std::string& name) {
  const std::string upper = upperAscii(name);
  const std::string base = upper.substr(0, upper.find('.'));
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CLOCK$"}) {
    if (base == device) return true;
  }
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

bool namesDosDevice(const std::string& imagePath) { return isDosDeviceName(fileNameOf(imagePath)); }

std::optional<Refusal> pathNameFault(const std::string& path) {
  if (path.size() < 3) return std::nullopt;
  std::size_t start = 3;  // after "D:\"
  for (;;) {
    const std::size_t end = path.find('\\', start);
    const bool isFileName = end == std::string::npos;
    const std::string name = path.substr(start, isFileName ? std::string::npos : end - start);
    if (isFileName) {
      // ".gho" alone: the suffix with no name before it.
      if (name.empty() || upperAscii(name) == ".GHO") {
        return Refusal{RefusalReason::EmptyFileName, 0, name};
      }
    }
    if (name == "." || name == "..") return Refusal{RefusalReason::DotFolder, 0, name};
    if (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
      return Refusal{RefusalReason::TrailingDotOrBlank, 0, name};
    }
    if (isDosDeviceName(name)) {
      return Refusal{isFileName ? RefusalReason::DosDeviceName : RefusalReason::DosDeviceFolder, 0,
                     name};
    }
    if (isFileName) return std::nullopt;
    start = end + 1;
  }
}

std::optional<Refusal> pathFormRefusal(const std::string& path, const RunFacts& facts) {
  if (path.empty()) return because(RefusalReason::EmptyPath);
  if (!isRootedOnDrive(imageDirOf(path))) return because(RefusalReason::NotRootedOnDrive);
  const auto leadByte = [&facts](unsigned char byte) { return facts.isLeadByte(byte); };
  if (firstDoubleByteCharacter(path, leadByte)) return because(RefusalReason::DoubleByte);
  return pathNameFault(path);
}

// The image's volume must be a partition the scripts can name.
std::optional<Refusal> imageVolumeRefusal(const std::string& imagePath, const RunFacts& facts) {
  const char letter = driveLetterOf(imagePath);
  if (isOnDynamicDisk(letter, facts)) return because(RefusalReason::OnDynamicDisk, letter);
  return locationRefusal(imagePath, false, facts);
}

std::optional<Refusal> refusalOf(const std::string& imagePath, ImageRole role,
                                 const RunFacts& facts) {
  if (auto refusal = pathFormRefusal(imagePath, facts)) return refusal;

  const char letter = driveLetterOf(imagePath);
  // A restore from media names only the copy's destination in a batch file.
  const bool restoreFromMedia =
      role == ImageRole::RestoreSource && facts.driveType(letter) != kDriveFixed;
  if (!restoreFromMedia && firstDosUnsafeCharacter(imagePath)) {
    return because(RefusalReason::DosUnsafeCharacter);
  }
  if (facts.directoryExists(imagePath)) return because(RefusalReason::NamesFolder);

  switch (role) {
    case ImageRole::BackupTarget:
      if (facts.driveType(letter) != kDriveFixed) {
        return because(RefusalReason::NotFixedDrive, letter);
      }
      // Case-sensitive: the system partition is named "C:" here; a
      // lower-case c: is caught where the scripts' reach is judged.
      if (imagePath.find("C:") != std::string::npos) return because(RefusalReason::NamesDriveC);
      if (auto refusal = systemRefusal(facts)) return refusal;
      if (isOnDynamicDisk(letter, facts)) return because(RefusalReason::OnDynamicDisk, letter);
      if (auto refusal = locationRefusal(imagePath, true, facts)) return refusal;
      if (auto refusal = samePathRefusal(imagePath, letter, facts)) return refusal;
      return bootRefusal(facts);
    case ImageRole::RestoreSource:
      if (!facts.fileExists(imagePath)) return because(RefusalReason::ImageMissing);
      if (auto refusal = systemRefusal(facts)) return refusal;
      if (!restoreFromMedia) {
        if (auto refusal = imageVolumeRefusal(imagePath, facts)) return refusal;
      }
      return bootRefusal(facts);
    case ImageRole::CopyDestination:
      // The source has passed the machine's rules.
      return imageVolumeRefusal(imagePath, facts);
    case ImageRole::MenuImage:
      // Only Restore.bat names it: where it lies and how long its load line
      // is matter; another drive's file at the same path, which only a
      // backup's script could mistake for it, does not.
      if (facts.driveType(letter) != kDriveFixed) {
        return because(RefusalReason::NotFixedDrive, letter);
      }
      if (!facts.fileExists(imagePath)) return because(RefusalReason::ImageMissing);
      if (auto refusal = systemRefusal(facts)) return refusal;
      if (auto refusal = imageVolumeRefusal(imagePath, facts)) return refusal;
      return bootRefusal(facts);
  }
  return std::nullopt;
}

}  // namespace pellucor
