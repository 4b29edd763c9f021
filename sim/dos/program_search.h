// How COMMAND.COM finds the program file a command names: with a drive or
// directory only there; otherwise in the current directory of the current
// drive, then in each directory of PATH in order. Without an extension it
// tries .COM, .EXE, .BAT in that order in each directory; with one, only
// that file, and only when it is one of the three.
#pragma once

#include <optional>
#include <string>

#include "dos.h"

namespace sim {

struct ProgramFile {
  std::string path;       // absolute DOS path, named as on disk
  std::string extension;  // "COM", "EXE" or "BAT"
};

std::optional<ProgramFile> findProgramFile(const DosFileSystem& fs, const std::string& pathVariable,
                                           const std::string& name);

}  // namespace sim
