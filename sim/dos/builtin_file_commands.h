// COMMAND.COM's own file commands. COPY and DEL search as DOS does with a
// plain file control block: hidden and system files are not found. IF EXIST
// searches with the hidden and system attributes and finds them (MS-DOS's
// IFEXISTS passes attr_hidden+attr_system to Find_First), but never a
// directory.
#pragma once

#include <string>
#include <vector>

#include "dos.h"

namespace sim {

// Files (not directories) matching a name or wildcard, hidden and system
// files left out; a directory name stands for all files in it when
// `directoryMeansContents`.
std::vector<std::string> findNormalFiles(const DosFileSystem& fs, const std::string& pattern,
                                         bool directoryMeansContents);

// IF EXIST: a file matches, whatever its attributes, or a device name (NUL)
// in an existing directory; a directory does not.
bool ifExist(const DosFileSystem& fs, const std::string& path);

// Each takes the text after the command word and appends what DOS prints.
void copyCommand(DosFileSystem& fs, const std::string& arguments, std::string& output);
void deleteCommand(DosFileSystem& fs, const std::string& arguments, std::string& output);
void typeCommand(const DosFileSystem& fs, const std::string& arguments, std::string& output);
void changeDirectoryCommand(DosFileSystem& fs, const std::string& arguments, std::string& output);
void makeDirectoryCommand(DosFileSystem& fs, const std::string& arguments, std::string& output);

}  // namespace sim
