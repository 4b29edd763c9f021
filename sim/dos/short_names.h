// 8.3 names, as DOS sees a directory when no long-file-name services are
// installed: before the file-system driver loads and after XMSMAN -c has
// unloaded it. Pure text rules on code page 936 names.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

// Whether `name` already is an 8.3 name (one to eight characters, an
// optional dot with one to three more, none of the characters FAT short
// names forbid); letter case does not matter.
bool isShortName(const std::string& name);

// The name DOS makes of a name typed without long-name services: upper
// case, the part before the first dot cut to 8 bytes and the part after it
// to 3, as the DOS kernel cuts each path component. nullopt when DOS takes
// the text for no name at all (a second dot, a blank, a forbidden
// character, nothing before the dot).
std::optional<std::string> typedShortName(const std::string& name);

// The short name of each entry of one directory, in the order given: an 8.3
// name in upper case, any other name an alias "BASENA~N.EXT" as Windows
// makes them. Windows numbers the aliases in the order the files were
// created; here they are numbered in the order given.
std::vector<std::string> directoryShortNames(const std::vector<std::string>& names);

}  // namespace sim
