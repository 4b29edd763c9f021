// The seam between the DOS batch interpreter and the rest of the simulated
// machine. The interpreter (batch_interpreter.*) knows batch syntax and the
// built-in commands of COMMAND.COM; everything else a command line names is
// a program file on some drive, run through a stand-in registered here.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// DOS attribute bits, as kept by Wine in user.DOSATTRIB (read-only is the
// Unix write bit instead). Reading gives what Wine reports: files always
// carry kArchive, directories kDirectory; writing stores read-only, hidden
// and system only, the others are ignored.
enum DosAttr : unsigned {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kDirectory = 0x10,
  kArchive = 0x20,
};

// Why a file operation failed, in the words DOS uses (dosErrorText).
enum class DosError {
  kNone,
  kFileNotFound,
  kPathNotFound,
  kAccessDenied,
  kInvalidDrive,
  kSameFile,
  kGeneralFailure,
};
std::string dosErrorText(DosError error);

// Drive letters as DOS sees them at this moment, each backed by a host
// directory. Names are matched without regard to case, as DOS does; text is
// code page 936, host names are UTF-8 as Wine writes them.
class DosFileSystem {
 public:
  virtual ~DosFileSystem() = default;
  // 'A'..'Z' -> host directory; empty when the letter has no drive now.
  virtual std::optional<std::string> driveRoot(char letter) const = 0;
  virtual void mount(char letter, const std::string& hostDir) = 0;
  virtual void unmount(char letter) = 0;

  // Long names live only while long-file-name services are installed (the
  // file-system driver started with -lfn). Without them every name given is
  // cut to its 8.3 form and matched against the entries' 8.3 names or
  // aliases, and entries are listed and created under 8.3 names
  // (short_names.h). With them an alias still finds its entry.
  virtual bool longNames() const = 0;
  virtual void setLongNames(bool on) = 0;

  // A DOS path (absolute "C:\X\Y", drive-relative, or relative to the
  // current drive and directory) resolved to an existing host path, or to
  // the host path it would have when created (parent must exist).
  virtual std::optional<std::string> resolve(const std::string& dosPath) const = 0;
  // The same path made absolute: "Z:\GHOST.BAT" for "ghost.bat" on Z:.
  // Existing components take the case of the entry found on disk.
  virtual std::optional<std::string> absolutePath(const std::string& dosPath) const = 0;
  virtual bool exists(const std::string& dosPath) const = 0;
  virtual bool isDirectory(const std::string& dosPath) const = 0;
  // Entries matching a DOS wildcard such as "C:\*.*", sorted by name, as DOS
  // paths (the directory part as given, the name as on disk). Directories
  // only when asked for; hidden and system files are always included.
  virtual std::vector<std::string> glob(const std::string& dosPattern,
                                        bool includeDirectories) const = 0;
  virtual unsigned attributes(const std::string& dosPath) const = 0;
  virtual void setAttributes(const std::string& dosPath, unsigned attrs) = 0;

  virtual char currentDrive() const = 0;
  virtual void setCurrentDrive(char letter) = 0;
  // "\" or "\GHOST": the current directory of a drive, without its letter.
  virtual std::string currentDirectory(char letter) const = 0;
  virtual DosError setCurrentDirectory(const std::string& dosPath) = 0;

  // File operations shared by the built-in commands and the program
  // stand-ins. They act on one named file (no wildcards) and follow the
  // rules of the DOS file functions: a read-only file cannot be deleted or
  // overwritten. A destination that is a directory receives the file under
  // its own name.
  // The copy is a new file with no attributes, as COPY makes it.
  virtual DosError copyFile(const std::string& from, const std::string& to) = 0;
  virtual DosError deleteFile(const std::string& dosPath) = 0;
  // Renames, or copies and deletes across drives; replaces an existing
  // destination file; the file keeps its attributes.
  virtual DosError moveFile(const std::string& from, const std::string& to) = 0;
  // A directory with everything in it, whatever the attributes (DELTREE).
  virtual DosError removeTree(const std::string& dosPath) = 0;
  virtual DosError makeDirectory(const std::string& dosPath) = 0;
};

// What a running program sees.
struct ProgramContext {
  DosFileSystem& fs;
  std::map<std::string, std::string>& env;  // names upper-case
  std::string& output;                      // what the program prints
  std::string commandLine;        // everything after the program name, leading blanks removed
  std::vector<std::string> args;  // split as DOS programs do
  std::string batchFile;          // absolute DOS path of the batch file running it, if any
};

// A stand-in for a DOS program, found by base name (upper case, no
// extension: "ATTRIB", "GHOST"). Returns its exit code (errorlevel).
using Program = std::function<int(ProgramContext&)>;

// Thrown by the restart stand-ins: the running start of the machine ends
// here and the boot loader runs again.
struct MachineRestart {
  std::string how;
};

}  // namespace sim
