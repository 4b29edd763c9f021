// DOS path text: drive letters, separators, "." and "..", wildcards and
// device names. Pure text rules; what a path names on disk is the file
// system's business (host_file_system.*).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

struct DosPath {
  char drive = 0;                       // 'A'..'Z', 0 when the text names no drive
  bool fromRoot = false;                // "\X" or "C:\X" rather than "X" or "C:X"
  std::vector<std::string> components;  // as written, "." and ".." included
};

// nullopt when the text cannot be a path (empty, or a colon anywhere but
// after a leading drive letter, as in ":\ghost" when a variable was empty).
std::optional<DosPath> parseDosPath(const std::string& text);

// Applies `relative` to the absolute components `base`; ".." at the root
// stays at the root, as in DOS.
std::vector<std::string> applyComponents(std::vector<std::string> base,
                                         const std::vector<std::string>& relative);

// The text up to and including its last separator or drive colon:
// "C:\GHOST\" for "C:\GHOST\*.*", "C:" for "C:*.*", "" for "*.*".
std::string directoryPart(const std::string& text);
// The rest: "*.*".
std::string namePart(const std::string& text);

bool hasWildcards(const std::string& name);
// DOS 7 long-name matching without regard to case: '*' any run of
// characters, '?' one character (or none where the name part ends);
// "*.*" matches every name, "X.*" also "X", a pattern ending in "." names
// without extension.
bool matchesWildcard(const std::string& pattern, const std::string& name);

// NUL, CON, PRN, AUX, COM1-4, LPT1-3, with or without extension or colon:
// devices exist in every directory.
bool isDeviceName(const std::string& name);
bool isNulDevice(const std::string& path);

// "Ghost.exe" -> "GHOST" and "EXE"; "restart" -> "RESTART" and "".
std::string baseNameUpper(const std::string& name);
std::string extensionUpper(const std::string& name);

}  // namespace sim
