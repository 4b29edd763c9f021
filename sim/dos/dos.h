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
// Unix write bit instead).
enum DosAttr : unsigned {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kDirectory = 0x10,
  kArchive = 0x20,
};

// Drive letters as DOS sees them at this moment, each backed by a host
// directory. Names are matched without regard to case, as DOS does.
class DosFileSystem {
 public:
  virtual ~DosFileSystem() = default;
  // 'A'..'Z' -> host directory; empty when the letter has no drive now.
  virtual std::optional<std::string> driveRoot(char letter) const = 0;
  virtual void mount(char letter, const std::string& hostDir) = 0;
  virtual void unmount(char letter) = 0;

  // A DOS path (absolute "C:\X\Y", drive-relative, or relative to the
  // current drive and directory) resolved to an existing host path, or to
  // the host path it would have when created (parent must exist).
  virtual std::optional<std::string> resolve(const std::string& dosPath) const = 0;
  virtual bool exists(const std::string& dosPath) const = 0;
  virtual bool isDirectory(const std::string& dosPath) const = 0;
  // Files (not directories) matching a DOS wildcard such as "C:\*.*".
  virtual std::vector<std::string> glob(const std::string& dosPattern, bool includeDirectories) const = 0;
  virtual unsigned attributes(const std::string& dosPath) const = 0;
  virtual void setAttributes(const std::string& dosPath, unsigned attrs) = 0;

  virtual char currentDrive() const = 0;
  virtual void setCurrentDrive(char letter) = 0;
};

// What a running program sees.
struct ProgramContext {
  DosFileSystem& fs;
  std::map<std::string, std::string>& env;  // names upper-case
  std::string& output;                      // what the program prints
  std::string commandLine;                  // everything after the program name
  std::vector<std::string> args;            // split as DOS programs do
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
