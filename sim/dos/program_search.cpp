#include "program_search.h"

#include <algorithm>
#include <vector>

#include "batch_line.h"
#include "dos_path.h"

namespace sim {
namespace {

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '\\' || directory.back() == ':') {
    return directory + name;
  }
  return directory + "\\" + name;
}

bool isProgramExtension(const std::string& extension) {
  return extension == "COM" || extension == "EXE" || extension == "BAT";
}

std::optional<ProgramFile> findInDirectory(const DosFileSystem& fs, const std::string& directory,
                                           const std::string& name) {
  std::vector<std::string> candidates;
  if (name.find('.') != std::string::npos) {
    if (!isProgramExtension(extensionUpper(name))) return std::nullopt;
    candidates.push_back(name);
  } else {
    for (const char* extension : {".COM", ".EXE", ".BAT"}) candidates.push_back(name + extension);
  }
  for (const std::string& candidate : candidates) {
    const std::string path = joinPath(directory, candidate);
    if (!fs.exists(path) || fs.isDirectory(path)) continue;
    if (const std::optional<std::string> absolute = fs.absolutePath(path)) {
      return ProgramFile{*absolute, extensionUpper(namePart(*absolute))};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ProgramFile> findProgramFile(const DosFileSystem& fs, const std::string& pathVariable,
                                           const std::string& name) {
  const std::string file = namePart(name);
  if (file.empty() || hasWildcards(file)) return std::nullopt;
  const std::string directory = directoryPart(name);
  if (!directory.empty()) return findInDirectory(fs, directory, file);
  if (std::optional<ProgramFile> found = findInDirectory(fs, "", file)) return found;
  std::size_t start = 0;
  while (start < pathVariable.size()) {
    const std::size_t end = std::min(pathVariable.find(';', start), pathVariable.size());
    const std::string entry = trim(pathVariable.substr(start, end - start));
    if (!entry.empty()) {
      if (std::optional<ProgramFile> found = findInDirectory(fs, entry, file)) return found;
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace sim
