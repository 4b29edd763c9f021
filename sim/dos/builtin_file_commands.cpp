#include "builtin_file_commands.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "batch_line.h"
#include "dos_path.h"

namespace sim {
namespace {

bool isNormalFile(const DosFileSystem& fs, const std::string& path) {
  const unsigned attrs = fs.attributes(path);
  return (attrs & (kHidden | kSystem | kDirectory)) == 0;
}

// The words of a command's arguments without its switches (/Y, /P, ...).
std::vector<std::string> operandsOf(const std::string& arguments) {
  std::vector<std::string> operands;
  for (const std::string& word : splitProgramArguments(arguments)) {
    if (!word.empty() && word[0] != '/') operands.push_back(word);
  }
  return operands;
}

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '\\' || directory.back() == ':')
    return directory + name;
  return directory + "\\" + name;
}

bool namesDirectory(const DosFileSystem& fs, const std::string& path) {
  if (path.empty()) return false;
  const char last = path.back();
  if (last == '\\' || last == '/' || last == ':') return true;
  return fs.isDirectory(path);
}

bool appendFile(const DosFileSystem& fs, const std::string& from, const std::string& to) {
  const std::optional<std::string> source = fs.resolve(from);
  const std::optional<std::string> target = fs.resolve(to);
  if (!source || !target) return false;
  std::ifstream in(*source, std::ios::binary);
  std::ofstream out(*target, std::ios::binary | std::ios::app);
  out << in.rdbuf();
  return static_cast<bool>(out);
}

}  // namespace

std::vector<std::string> findNormalFiles(const DosFileSystem& fs, const std::string& pattern,
                                         bool directoryMeansContents) {
  std::vector<std::string> files;
  if (hasWildcards(namePart(pattern))) {
    for (const std::string& path : fs.glob(pattern, false)) {
      if (isNormalFile(fs, path)) files.push_back(path);
    }
  } else if (directoryMeansContents && namesDirectory(fs, pattern)) {
    return findNormalFiles(fs, joinPath(pattern, "*.*"), false);
  } else if (fs.exists(pattern) && isNormalFile(fs, pattern)) {
    files.push_back(pattern);
  }
  return files;
}

bool ifExist(const DosFileSystem& fs, const std::string& path) {
  if (isDeviceName(namePart(path))) {
    const std::string directory = directoryPart(path);
    return directory.empty() || fs.isDirectory(directory);
  }
  if (hasWildcards(namePart(path))) return !fs.glob(path, false).empty();
  return fs.exists(path) && !fs.isDirectory(path);
}

void copyCommand(DosFileSystem& fs, const std::string& arguments, std::string& output) {
  const std::vector<std::string> operands = operandsOf(arguments);
  if (operands.empty()) {
    output += "Required parameter missing\n";
    return;
  }
  const std::string& source = operands[0];
  const std::string target = operands.size() > 1 ? operands[1] : ".";
  const std::vector<std::string> sources = findNormalFiles(fs, source, true);
  if (sources.empty()) {
    output += "File not found - " + source + "\n";
    output += "        0 file(s) copied\n";
    return;
  }
  const bool listNames = sources.size() > 1 || hasWildcards(source);
  const bool intoDirectory = namesDirectory(fs, target);
  int copied = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (listNames) output += sources[i] + "\n";
    // Several files onto one file: DOS joins them into it.
    if (!intoDirectory && i > 0) {
      if (appendFile(fs, sources[i], target)) ++copied;
      continue;
    }
    const DosError error = fs.copyFile(sources[i], target);
    if (error == DosError::kNone) {
      ++copied;
    } else {
      output += dosErrorText(error) + "\n";
    }
  }
  output += "        " + std::to_string(intoDirectory ? copied : (copied > 0 ? 1 : 0)) +
            " file(s) copied\n";
}

void deleteCommand(DosFileSystem& fs, const std::string& arguments, std::string& output) {
  const std::vector<std::string> operands = operandsOf(arguments);
  if (operands.empty()) {
    output += "Required parameter missing\n";
    return;
  }
  const std::vector<std::string> files = findNormalFiles(fs, operands[0], true);
  if (files.empty()) {
    output += "File not found\n";
    return;
  }
  for (const std::string& file : files) {
    const DosError error = fs.deleteFile(file);
    if (error != DosError::kNone) output += dosErrorText(error) + " - " + file + "\n";
  }
}

void typeCommand(const DosFileSystem& fs, const std::string& arguments, std::string& output) {
  const std::vector<std::string> operands = operandsOf(arguments);
  if (operands.empty()) {
    output += "Required parameter missing\n";
    return;
  }
  const std::optional<std::string> host = fs.resolve(operands[0]);
  if (!host || !fs.exists(operands[0]) || fs.isDirectory(operands[0])) {
    output += "File not found - " + operands[0] + "\n";
    return;
  }
  std::ifstream in(*host, std::ios::binary);
  output.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void changeDirectoryCommand(DosFileSystem& fs, const std::string& arguments, std::string& output) {
  const std::string target = trim(arguments);
  if (target.empty() || (target.size() == 2 && target[1] == ':')) {
    const char drive = target.empty()
                           ? fs.currentDrive()
                           : static_cast<char>(std::toupper(static_cast<unsigned char>(target[0])));
    if (!fs.driveRoot(drive)) {
      output += "Invalid drive\n";
      return;
    }
    output += std::string(1, drive) + ":" + fs.currentDirectory(drive) + "\n";
    return;
  }
  if (fs.setCurrentDirectory(target) != DosError::kNone) output += "Invalid directory\n";
}

void makeDirectoryCommand(DosFileSystem& fs, const std::string& arguments, std::string& output) {
  const std::vector<std::string> operands = operandsOf(arguments);
  if (operands.empty()) {
    output += "Required parameter missing\n";
    return;
  }
  if (fs.makeDirectory(operands[0]) != DosError::kNone) output += "Unable to create directory\n";
}

}  // namespace sim
