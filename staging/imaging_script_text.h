// The text of the two batch files that carry the imaging command lines to
// the next start: "\ghost\ghost.bat" (run once) and "\ghost\Restore.bat"
// (behind the restore menu). DOS runs them from COMMAND.COM, so they are
// code page 936 bytes with CR LF line ends, each command line followed by
// one empty line. No Win32 here: the lines are tested natively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pellucor {

// "D:\" for 'D'.
std::string driveRootOf(char letter);

std::string headerLine();
// The imaging tool numbers the partitions of disk 1, the system partition
// being 1 (partition_numbering.h says which number an image's drive gets).
// Each takes the partition number of the image's drive and the image path
// as typed ("D:\Ghost\SysBak.gho"); the path must hold a drive root. The
// mode is what tells a load from a dump.
inline constexpr char kLoadMode[] = "mode=pload";
inline constexpr char kDumpMode[] = "mode=pdump";
std::string loadLine(std::int32_t partitionNo, const std::string& imagePath);
std::string dumpLine(std::int32_t partitionNo, const std::string& imagePath);
// Each takes the image path; DOS may letter the drives otherwise, so these
// look the image up by its path below the root.
std::string findLine(const std::string& imagePath);
std::string unlockLine(const std::string& imagePath);
std::string lockLineForExistingImage(const std::string& imagePath);
std::string lockLineForNewImage(const std::string& imagePath);

// Only the boot-time side learns whether the imaging tool completed; it
// writes a record of that after the tool has run, naming the staging the
// script belongs to (an id the program chose) and the operation. Each
// script sets both before its imaging line, and pgerr right after it: the
// lines that follow set an exit status of their own.
std::string stagingIdLine(const std::string& stagingId);
enum class ScriptOperation { Backup, Restore, Menu };
std::string operationLine(ScriptOperation operation);
std::string failureCheckLine();

// The command lines after the header, in order. A restore, and the restore
// menu, load the image. A backup over an existing image finds and unlocks
// it, dumps, and locks it read-only and hidden; a backup to a new image
// dumps first, then finds it and locks it read-only, system and hidden.
std::vector<std::string> menuLines(std::int32_t partitionNo, const std::string& imagePath,
                                   const std::string& stagingId);
std::vector<std::string> restoreLines(std::int32_t partitionNo, const std::string& imagePath,
                                      const std::string& stagingId);
std::vector<std::string> backupLines(std::int32_t partitionNo, const std::string& imagePath,
                                     bool imageExists, const std::string& stagingId);

// The imaging line of a script's text (the line that runs the tool), upper-
// cased as DOS reads it, or "" when it has none: two menus restore the same
// image when theirs match, and a dump's line names a backup.
std::string imagingLineOf(const std::string& scriptText);

// A command line as it stands in the file: CR LF, then an empty line.
std::string commandLineBytes(const std::string& line);

}  // namespace pellucor
