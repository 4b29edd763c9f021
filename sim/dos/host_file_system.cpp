#include "host_file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "cp936.h"
#include "dos_attributes.h"
#include "dos_path.h"
#include "short_names.h"

namespace sim {
namespace {

namespace fs = std::filesystem;

struct Entry {
  std::string hostName;
  std::string dosName;    // the host name in code page 936
  std::string shortName;  // its 8.3 name or alias
};

std::vector<Entry> listEntries(const std::string& hostDir) {
  std::vector<Entry> entries;
  std::error_code error;
  for (fs::directory_iterator it(hostDir, error), end; !error && it != end; it.increment(error)) {
    const std::string hostName = it->path().filename().string();
    entries.push_back({hostName, cp936::fromUtf8(hostName).value_or(hostName), std::string()});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.hostName < b.hostName; });
  std::vector<std::string> names;
  for (const Entry& entry : entries) names.push_back(entry.dosName);
  const std::vector<std::string> shortNames = directoryShortNames(names);
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].shortName = shortNames[i];
  return entries;
}

// The entry DOS means by `name`. With long names: the one spelled exactly
// so, else the first that differs only in case, else the one with that
// alias. Without: the one whose 8.3 name is what DOS makes of `name`.
std::optional<Entry> findEntry(const std::string& hostDir, const std::string& name,
                               bool longNames) {
  const std::vector<Entry> entries = listEntries(hostDir);
  if (!longNames) {
    const std::optional<std::string> typed = typedShortName(name);
    if (!typed) return std::nullopt;
    for (const Entry& entry : entries) {
      if (entry.shortName == *typed) return entry;
    }
    return std::nullopt;
  }
  const std::string upper = cp936::toUpper(name);
  std::optional<Entry> caseInsensitive, alias;
  for (const Entry& entry : entries) {
    if (entry.dosName == name) return entry;
    if (!caseInsensitive && cp936::equalsIgnoreCase(entry.dosName, name)) caseInsensitive = entry;
    if (!alias && entry.shortName == upper) alias = entry;
  }
  return caseInsensitive ? caseInsensitive : alias;
}

bool hostIsDirectory(const std::string& hostPath) {
  struct stat info {};
  return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

char upperLetter(char letter) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

DosError errorFromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:
      return DosError::kAccessDenied;
    case ENOENT:
    case ENOTDIR:
      return DosError::kPathNotFound;
    default:
      return DosError::kGeneralFailure;
  }
}

bool sameHostFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

DosError copyContents(const std::string& fromHost, const std::string& toHost) {
  std::ifstream in(fromHost, std::ios::binary);
  if (!in) return DosError::kAccessDenied;
  std::ofstream out(toHost, std::ios::binary | std::ios::trunc);
  if (!out) return DosError::kAccessDenied;
  out << in.rdbuf();
  out.flush();
  return out ? DosError::kNone : DosError::kGeneralFailure;
}

}  // namespace

std::optional<std::string> HostFileSystem::driveRoot(char letter) const {
  const auto it = roots_.find(upperLetter(letter));
  if (it == roots_.end()) return std::nullopt;
  return it->second;
}

void HostFileSystem::mount(char letter, const std::string& hostDir) {
  roots_[upperLetter(letter)] = hostDir;
  currentDirectories_[upperLetter(letter)].clear();
}

void HostFileSystem::unmount(char letter) {
  roots_.erase(upperLetter(letter));
  currentDirectories_.erase(upperLetter(letter));
}

bool HostFileSystem::longNames() const { return longNames_; }

void HostFileSystem::setLongNames(bool on) { longNames_ = on; }

HostFileSystem::Lookup HostFileSystem::lookup(const std::string& dosPath) const {
  Lookup result;
  const std::optional<DosPath> parsed = parseDosPath(dosPath);
  if (!parsed) {
    result.error = DosError::kInvalidDrive;
    return result;
  }
  const char drive = parsed->drive ? parsed->drive : currentDrive_;
  const std::optional<std::string> root = driveRoot(drive);
  if (!root) {
    result.error = DosError::kInvalidDrive;
    return result;
  }
  std::vector<std::string> base;
  if (!parsed->fromRoot) base = currentDirectories_.at(drive);
  const std::vector<std::string> components = applyComponents(base, parsed->components);

  std::string host = *root;
  std::string dos = std::string(1, drive) + ":";
  result.exists = true;
  result.isDirectory = true;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    if (last && isDeviceName(components[i])) {
      result.isNul = isNulDevice(components[i]);
      result.exists = result.isNul;
      result.isDirectory = false;
      result.hostPath = result.isNul ? "/dev/null" : host + "/" + components[i];
      result.dosPath = dos + "\\" + components[i];
      return result;
    }
    const std::optional<Entry> entry = findEntry(host, components[i], longNames_);
    // Without long names a new entry gets the 8.3 name DOS makes of the
    // text, and a text that makes none names nothing.
    const std::optional<std::string> newName =
        longNames_ ? std::optional<std::string>(components[i]) : typedShortName(components[i]);
    if (entry) {
      host += "/" + entry->hostName;
      dos += "\\" + (longNames_ ? entry->dosName : entry->shortName);
      result.isDirectory = hostIsDirectory(host);
    } else {
      const std::string name = newName.value_or(components[i]);
      host += "/" + cp936::toUtf8(name).value_or(name);
      dos += "\\" + name;
      result.exists = false;
      result.isDirectory = false;
    }
    if (!entry && !newName) {
      for (std::size_t j = i + 1; j < components.size(); ++j) dos += "\\" + components[j];
      result.error = DosError::kPathNotFound;
      result.dosPath = dos;
      return result;
    }
    if (!last && (!entry || !result.isDirectory)) {
      // A directory on the way is missing: name the rest as written.
      for (std::size_t j = i + 1; j < components.size(); ++j) dos += "\\" + components[j];
      result.error = DosError::kPathNotFound;
      result.exists = false;
      result.isDirectory = false;
      result.dosPath = dos;
      return result;
    }
  }
  if (components.empty()) dos += "\\";
  result.hostPath = host;
  result.dosPath = dos;
  return result;
}

HostFileSystem::Lookup HostFileSystem::destinationFor(const Lookup& source,
                                                      const std::string& to) const {
  Lookup target = lookup(to);
  const bool namesDirectory =
      !to.empty() && (to.back() == '\\' || to.back() == '/' || to.back() == ':');
  if (target.error == DosError::kNone && namesDirectory && !(target.exists && target.isDirectory)) {
    target.error = DosError::kPathNotFound;
  }
  if (target.error == DosError::kNone && target.exists && target.isDirectory) {
    std::string inside = target.dosPath;
    if (inside.back() != '\\') inside += "\\";
    target = lookup(inside + namePart(source.dosPath));
  }
  return target;
}

std::optional<std::string> HostFileSystem::resolve(const std::string& dosPath) const {
  const Lookup found = lookup(dosPath);
  if (found.error != DosError::kNone) return std::nullopt;
  return found.hostPath;
}

std::optional<std::string> HostFileSystem::absolutePath(const std::string& dosPath) const {
  const Lookup found = lookup(dosPath);
  if (found.error == DosError::kInvalidDrive) return std::nullopt;
  return found.dosPath;
}

bool HostFileSystem::exists(const std::string& dosPath) const {
  const Lookup found = lookup(dosPath);
  return found.error == DosError::kNone && found.exists;
}

bool HostFileSystem::isDirectory(const std::string& dosPath) const {
  const Lookup found = lookup(dosPath);
  return found.error == DosError::kNone && found.exists && found.isDirectory;
}

std::vector<std::string> HostFileSystem::glob(const std::string& dosPattern,
                                              bool includeDirectories) const {
  const std::string directory = directoryPart(dosPattern);
  std::string pattern = namePart(dosPattern);
  if (pattern.empty()) pattern = "*.*";
  const Lookup dir = lookup(directory.empty() ? "." : directory);
  std::vector<std::string> matches;
  if (dir.error != DosError::kNone || !dir.exists || !dir.isDirectory) return matches;
  std::vector<Entry> entries = listEntries(dir.hostPath);
  const auto nameOf = [this](const Entry& entry) -> const std::string& {
    return longNames_ ? entry.dosName : entry.shortName;
  };
  std::sort(entries.begin(), entries.end(), [&nameOf](const Entry& a, const Entry& b) {
    return cp936::toUpper(nameOf(a)) < cp936::toUpper(nameOf(b));
  });
  for (const Entry& entry : entries) {
    if (!matchesWildcard(pattern, nameOf(entry))) continue;
    if (!includeDirectories && hostIsDirectory(dir.hostPath + "/" + entry.hostName)) continue;
    matches.push_back(directory + nameOf(entry));
  }
  return matches;
}

unsigned HostFileSystem::attributes(const std::string& dosPath) const {
  const Lookup found = lookup(dosPath);
  if (found.error != DosError::kNone || !found.exists || found.isNul) return 0;
  return readHostAttributes(found.hostPath).value_or(0);
}

void HostFileSystem::setAttributes(const std::string& dosPath, unsigned attrs) {
  const Lookup found = lookup(dosPath);
  if (found.error != DosError::kNone || !found.exists || found.isNul) return;
  writeHostAttributes(found.hostPath, attrs);
}

char HostFileSystem::currentDrive() const { return currentDrive_; }

void HostFileSystem::setCurrentDrive(char letter) { currentDrive_ = upperLetter(letter); }

std::string HostFileSystem::currentDirectory(char letter) const {
  const auto it = currentDirectories_.find(upperLetter(letter));
  if (it == currentDirectories_.end() || it->second.empty()) return "\\";
  std::string text;
  for (const std::string& component : it->second) text += "\\" + component;
  return text;
}

DosError HostFileSystem::setCurrentDirectory(const std::string& dosPath) {
  const Lookup found = lookup(dosPath);
  if (found.error != DosError::kNone) return found.error;
  if (!found.exists || !found.isDirectory) return DosError::kPathNotFound;
  const std::optional<DosPath> parsed = parseDosPath(found.dosPath);
  currentDirectories_[parsed->drive] = parsed->components;
  return DosError::kNone;
}

DosError HostFileSystem::copyFile(const std::string& from, const std::string& to) {
  const Lookup source = lookup(from);
  if (source.error != DosError::kNone) return source.error;
  if (!source.exists || source.isDirectory) return DosError::kFileNotFound;
  const Lookup target = destinationFor(source, to);
  if (target.error != DosError::kNone) return target.error;
  if (target.isNul) return DosError::kNone;
  if (target.exists) {
    if (sameHostFile(source.hostPath, target.hostPath)) return DosError::kSameFile;
    if (target.isDirectory) return DosError::kAccessDenied;
    if (readHostAttributes(target.hostPath).value_or(0) & kReadOnly) return DosError::kAccessDenied;
  }
  if (unreadable_ && unreadable_(source.hostPath)) return DosError::kAccessDenied;
  const DosError copied = copyContents(source.hostPath, target.hostPath);
  if (copied == DosError::kNone && target.exists) writeHostAttributes(target.hostPath, 0);
  return copied;
}

DosError HostFileSystem::deleteFile(const std::string& dosPath) {
  const Lookup found = lookup(dosPath);
  if (found.error != DosError::kNone) return found.error;
  if (!found.exists || found.isNul) return DosError::kFileNotFound;
  if (found.isDirectory) return DosError::kAccessDenied;
  if (readHostAttributes(found.hostPath).value_or(0) & kReadOnly) return DosError::kAccessDenied;
  if (::unlink(found.hostPath.c_str()) != 0) return errorFromErrno(errno);
  return DosError::kNone;
}

DosError HostFileSystem::moveFile(const std::string& from, const std::string& to) {
  const Lookup source = lookup(from);
  if (source.error != DosError::kNone) return source.error;
  if (!source.exists || source.isNul) return DosError::kFileNotFound;
  const Lookup target = destinationFor(source, to);
  if (target.error != DosError::kNone) return target.error;
  if (target.exists) {
    if (sameHostFile(source.hostPath, target.hostPath)) return DosError::kNone;
    if (target.isDirectory || target.isNul) return DosError::kAccessDenied;
    if (readHostAttributes(target.hostPath).value_or(0) & kReadOnly) return DosError::kAccessDenied;
  }
  // To another drive a move is a copy, whatever the host makes of it.
  const bool toAnotherDrive = upperLetter(source.dosPath[0]) != upperLetter(target.dosPath[0]);
  if (toAnotherDrive && !source.isDirectory && unreadable_ && unreadable_(source.hostPath))
    return DosError::kAccessDenied;
  if (std::rename(source.hostPath.c_str(), target.hostPath.c_str()) == 0) return DosError::kNone;
  if (errno != EXDEV || source.isDirectory) return errorFromErrno(errno);
  // Another host file system: copy, keep the attributes, then delete.
  const unsigned attrs = readHostAttributes(source.hostPath).value_or(0);
  if (target.exists) writeHostAttributes(target.hostPath, 0);
  const DosError copied = copyContents(source.hostPath, target.hostPath);
  if (copied != DosError::kNone) return copied;
  writeHostAttributes(target.hostPath, attrs);
  if (::unlink(source.hostPath.c_str()) != 0) return errorFromErrno(errno);
  return DosError::kNone;
}

DosError HostFileSystem::removeTree(const std::string& dosPath) {
  const Lookup found = lookup(dosPath);
  if (found.error != DosError::kNone) return found.error;
  if (!found.exists || found.isNul) return DosError::kFileNotFound;
  std::error_code error;
  fs::remove_all(found.hostPath, error);
  return error ? errorFromErrno(error.value()) : DosError::kNone;
}

DosError HostFileSystem::makeDirectory(const std::string& dosPath) {
  const Lookup found = lookup(dosPath);
  if (found.error != DosError::kNone) return found.error;
  if (found.exists) return DosError::kAccessDenied;
  if (::mkdir(found.hostPath.c_str(), 0777) != 0) return errorFromErrno(errno);
  return DosError::kNone;
}

}  // namespace sim
