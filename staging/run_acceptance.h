// Whether a run takes an image path, and why not: the one place where the
// rules of a run are written. The run turns a refusal into its message;
// the start-up offer asks the same question without a word. Pure: what it
// needs of the machine comes through RunFacts, so every rule is tested
// natively and the run and the offer cannot drift apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "staging/partition_numbering.h"

namespace pellucor {

// What the rules read besides the drives.
class RunFacts : public DriveFacts {
 public:
  // The system drive, "C:".
  virtual std::string systemDrive() const = 0;
  // Whether the byte starts a double-byte character in the ANSI code page.
  virtual bool isLeadByte(unsigned char byte) const = 0;
  virtual bool fileExists(const std::string& path) const = 0;
  virtual bool directoryExists(const std::string& path) const = 0;
  // The system starts through boot.ini: the system drive has one.
  virtual bool bootIniExists() const = 0;
  // The boot image can start DOS (or the simulated machine stands in).
  virtual bool bootImageComplete() const = 0;
};

// What the path is for in this run.
enum class ImageRole {
  BackupTarget,     // a backup writes the image there
  RestoreSource,    // a restore reads it, or copies it first when it lies
                    // on removable, optical or other media
  CopyDestination,  // where a restore's image is copied off media
  MenuImage,        // the image the start-up offer's restore menu restores:
                    // a restore's rules for an image on a fixed drive; it
                    // writes no ghost.bat, so no backup's rule
};

enum class RefusalReason {
  EmptyPath,
  NotRootedOnDrive,
  DoubleByte,
  DosUnsafeCharacter,
  NamesFolder,
  DosDeviceName,    // the file name is a DOS device's
  DosDeviceFolder,  // a folder of the path is named as a DOS device
  DotFolder,        // a "." or ".." folder
  EmptyFileName,    // nothing before ".gho", or nothing at all after the last "\"
  TrailingDotOrBlank,
  ImageMissing,
  NotFixedDrive,  // a backup onto removable, optical or other media
  NamesDriveC,    // a backup whose path holds "C:"
  NotOnImagingDrive,
  OnAnotherDisk,
  PartitionsNotCountable,
  LetterCountUntrusted,
  SamePathOnAnotherDrive,  // a backup's image path below the root taken elsewhere
  LineTooLong,
  NoBootIni,
  IncompleteBootImage,
  SystemNotFirstPartition,
  OnDynamicDisk,  // the system's or the image's volume; `letter` says which
};

struct Refusal {
  RefusalReason reason;
  char letter = 0;     // the drive letter the reason lies with, where one does
  std::string name{};  // the folder or file name it lies with, where one does
  bool operator==(const Refusal& other) const {
    return reason == other.reason && letter == other.letter && name == other.name;
  }
};

// The rules of the path's own form: not empty, rooted on a drive,
// single-byte, and no name in it that DOS reads otherwise than Windows
// (pathNameFault). The run applies them to the path as typed, before it
// appends ".gho": "SysBak.gho." would become "SysBak.gho..gho" and
// "D:\Ghost\" the empty name ".gho", and the fault would show only at the
// next start. refusalOf applies them again to the path it is given.
std::optional<Refusal> pathFormRefusal(const std::string& path, const RunFacts& facts);

// The rules in the order a run applies them; nothing when the run takes
// the path. The path is taken as the run holds it, its suffix in place.
// First the path itself (its form as above, nothing COMMAND.COM splits
// on, no folder), then by role: a backup's drive fixed and
// not "C:", a restore's image there; then Windows on partition 1, the
// image's partition as partition_numbering.h judges it, the batch lines'
// length, for a backup its path below the root on no other drive; last
// boot.ini and the boot image. A restore source on media is held to the
// rules of a path only as far as the copy needs (its destination is what
// the scripts name), and to the machine's; a copy's destination to the
// path's and the partition's; the restore menu's image to a restore's from
// a fixed drive.
std::optional<Refusal> refusalOf(const std::string& imagePath, ImageRole role,
                                 const RunFacts& facts);

// Whether the file name, without its extension and in any letter case, is
// one of DOS's device names (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9,
// CLOCK$): DOS opens the device instead of a file of that name.
bool namesDosDevice(const std::string& imagePath);
// The same for one name of a path, a folder's or the file's.
bool isDosDeviceName(const std::string& name);

// The first name of a path rooted on a drive ("D:\...") that DOS would
// read otherwise than Windows writes it, by its reason; nothing when every
// name is sound. Windows drops the dots and blanks that end a name and
// resolves "." and ".."; DOS's imaging tool and the scripts take the path
// as it stands. A single-byte path is expected (a "\" may be the second
// byte of a double-byte character). An empty name between two "\" is
// left to Windows and DOS alike.
std::optional<Refusal> pathNameFault(const std::string& path);
// The path's last component, "SysBak.gho" for "D:\Ghost\SysBak.gho".
std::string fileNameOf(const std::string& imagePath);

}  // namespace pellucor
