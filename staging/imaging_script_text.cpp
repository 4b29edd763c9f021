#include "staging/imaging_script_text.h"

#include "platform/ascii_case.h"

namespace pellucor {
namespace {

// "\Ghost\SysBak.gho": the drive designator removed, the root kept.
std::string pathOnDrive(const std::string& imagePath) {
  return imagePath.size() > 2 ? imagePath.substr(2) : std::string();
}
// "Ghost\SysBak.gho": what follows the root.
std::string pathBelowRoot(const std::string& imagePath) {
  return imagePath.size() > 3 ? imagePath.substr(3) : std::string();
}

}  // namespace

std::string driveRootOf(char letter) { return std::string(1, letter) + ":\\"; }

std::string headerLine() { return "@echo off"; }

std::string loadLine(std::int32_t partitionNo, const std::string& imagePath) {
  return std::string("Ghost.exe -nousb -clone,") + kLoadMode +
         ",src=1:" + std::to_string(partitionNo) + pathOnDrive(imagePath) + ":1,dst=1:1 -sure -rb";
}

std::string dumpLine(std::int32_t partitionNo, const std::string& imagePath) {
  return std::string("Ghost.exe -nousb -clone,") + kDumpMode +
         ",src=1:1,dst=1:" + std::to_string(partitionNo) + pathOnDrive(imagePath) +
         " -z9 -sure -fro";
}

std::string findLine(const std::string& imagePath) {
  // %%f is the batch "for" variable; c to w are the letters DOS may give.
  return "for %%f in (c d e f g h i j k l m n o p q r s t u v w) do if exist %%f:\\" +
         pathBelowRoot(imagePath) + " set gfile=%%f";
}

std::string unlockLine(const std::string& imagePath) {
  return "attrib -r -s -h %gfile%:\\" + pathBelowRoot(imagePath) + " >nul 2>nul";
}

std::string lockLineForExistingImage(const std::string& imagePath) {
  return "attrib +r +h %gfile%:\\" + pathBelowRoot(imagePath) + " >nul 2>nul";
}

std::string lockLineForNewImage(const std::string& imagePath) {
  return "attrib +r +s +h %gfile%:\\" + pathBelowRoot(imagePath) + " >nul 2>nul";
}

std::string stagingIdLine(const std::string& stagingId) { return "set pgid=" + stagingId; }

std::string operationLine(ScriptOperation operation) {
  switch (operation) {
    case ScriptOperation::Backup:
      return "set pgop=backup";
    case ScriptOperation::Restore:
      return "set pgop=restore";
    case ScriptOperation::Menu:
      break;
  }
  return "set pgop=menu";
}

std::string failureCheckLine() { return "if errorlevel 1 set pgerr=1"; }

std::vector<std::string> menuLines(std::int32_t partitionNo, const std::string& imagePath,
                                   const std::string& stagingId) {
  return {stagingIdLine(stagingId), operationLine(ScriptOperation::Menu),
          loadLine(partitionNo, imagePath), failureCheckLine()};
}

std::vector<std::string> restoreLines(std::int32_t partitionNo, const std::string& imagePath,
                                      const std::string& stagingId) {
  return {stagingIdLine(stagingId), operationLine(ScriptOperation::Restore),
          loadLine(partitionNo, imagePath), failureCheckLine()};
}

std::vector<std::string> backupLines(std::int32_t partitionNo, const std::string& imagePath,
                                     bool imageExists, const std::string& stagingId) {
  std::vector<std::string> lines = {stagingIdLine(stagingId),
                                    operationLine(ScriptOperation::Backup)};
  const std::vector<std::string> imaging =
      imageExists ? std::vector<std::string>{findLine(imagePath), unlockLine(imagePath),
                                             dumpLine(partitionNo, imagePath), failureCheckLine(),
                                             lockLineForExistingImage(imagePath)}
                  : std::vector<std::string>{dumpLine(partitionNo, imagePath), failureCheckLine(),
                                             findLine(imagePath), lockLineForNewImage(imagePath)};
  lines.insert(lines.end(), imaging.begin(), imaging.end());
  return lines;
}

std::string imagingLineOf(const std::string& scriptText) {
  std::size_t start = 0;
  while (start < scriptText.size()) {
    std::size_t end = scriptText.find_first_of("\r\n", start);
    if (end == std::string::npos) end = scriptText.size();
    const std::string line = scriptText.substr(start, end - start);
    if (upperAscii(line).rfind("GHOST.EXE ", 0) == 0) return upperAscii(line);
    start = end + 1;
  }
  return "";
}

std::string commandLineBytes(const std::string& line) { return line + "\r\n\r\n"; }

}  // namespace pellucor
