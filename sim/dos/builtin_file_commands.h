// COMMAND.COM's own file commands. Like DOS they search with the normal
// file attribute: hidden and system files are not found by COPY, DEL or
// IF EXIST, only by name-taking programs such as ATTRIB.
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

// IF EXIST: a normal file matches, or a device name (NUL) in an existing
// directory.
bool ifExist(const DosFileSystem& fs, const std::string& path);

// Each takes the text after the command word and appends what DOS prints.
void copyCommand(DosFileSystem& fs, const std::string& arguments, std::string& output);
void deleteCommand(DosFileSystem& fs, const std::string& arguments, std::string& output);
void typeCommand(const DosFileSystem& fs, const std::string& arguments, std::string& output);
void changeDirectoryCommand(DosFileSystem& fs, const std::string& arguments, std::string& output);
void makeDirectoryCommand(DosFileSystem& fs, const std::string& arguments, std::string& output);

}  // namespace sim
