#include "staging_by_hand.h"

#include <cctype>
#include <filesystem>
#include <sstream>
#include <vector>

#include "dos/dos.h"
#include "dos/text_util.h"
#include "host/codepage.h"
#include "host/host_files.h"
#include "staging/imaging_script_text.h"
#include "tests/imaging_script_bytes.h"

namespace fs = std::filesystem;

namespace sim::testing {
namespace {

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string writeProfileString(const std::string& ini, const std::string& section,
                               const std::string& key, const std::string& value) {
  std::vector<std::string> lines = splitLines(ini);
  const std::string wantedSection = toUpperAscii(section);
  const std::string wantedKey = toUpperAscii(key);
  bool inSection = false;
  size_t sectionEnd = std::string::npos;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = trimmed(lines[i]);
    if (!line.empty() && line[0] == '[') {
      if (inSection) {
        sectionEnd = i;
        break;
      }
      inSection = toUpperAscii(trimmed(line.substr(1, line.find(']') - 1))) == wantedSection;
      if (inSection) sectionEnd = lines.size();
      continue;
    }
    size_t equals = line.find('=');
    if (inSection && equals != std::string::npos &&
        toUpperAscii(trimmed(line.substr(0, equals))) == wantedKey) {
      lines[i] = key + "=" + value;
      std::string text;
      for (const auto& kept : lines) text += kept + "\r\n";
      return text;
    }
  }
  if (sectionEnd == std::string::npos) {
    lines.push_back("[" + section + "]");
    lines.push_back(key + "=" + value);
  } else {
    // After the section's last non-empty line.
    size_t at = sectionEnd;
    while (at > 0 && trimmed(lines[at - 1]).empty()) --at;
    lines.insert(lines.begin() + static_cast<long>(at), key + "=" + value);
  }
  std::string text;
  for (const auto& kept : lines) text += kept + "\r\n";
  return text;
}

std::string backupEntryName() { return utf8ToCp936("备份系统"); }
std::string restoreEntryName() { return utf8ToCp936("还原系统"); }

// Numbered as the system numbers volumes: the partition that holds the
// fixed drive whose letter the image path names, on the system's disk.
int HandStaging::partitionNo() const {
  if (imagePath_.size() < 3 || imagePath_.compare(1, 2, ":\\") != 0) return 0;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(imagePath_[0])));
  for (const auto& drive : machine_.machine().config().drives) {
    if (drive.letter == letter && drive.kind == DriveKind::kFixed && drive.disk == 1) {
      return drive.partition;
    }
  }
  return 0;
}

// The scripts come from the Windows side's own text builders.
std::string HandStaging::restoreBat() const {
  return pellucor::examples::menuScript(partitionNo(), imagePath_);
}

std::string HandStaging::ghostBatRestore() const {
  return pellucor::examples::oneTimeRestoreScript(partitionNo(), imagePath_);
}

std::string HandStaging::ghostBatBackup(bool imageExists) const {
  return pellucor::examples::backupScript(partitionNo(), imagePath_, imageExists);
}

bool HandStaging::imageFileExists() const {
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(imagePath_[0])));
  for (const auto& drive : machine_.machine().config().drives) {
    if (drive.letter != letter) continue;
    auto host = resolveInside(machine_.machine().hostDir(drive), imagePath_.substr(2));
    return host && fs::exists(*host);
  }
  return false;
}

void HandStaging::ensureImageDirectory() const {
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(imagePath_[0])));
  const std::string onDrive = imagePath_.substr(2);
  const std::string folder = onDrive.substr(0, onDrive.rfind('\\'));
  for (const auto& drive : machine_.machine().config().drives) {
    if (drive.letter != letter) continue;
    fs::path dir = machine_.machine().hostDir(drive);
    std::istringstream parts(folder);
    std::string part;
    while (std::getline(parts, part, '\\')) {
      if (part.empty()) continue;
      auto found = findIgnoringCase(dir.string(), part);
      dir = found ? fs::path(*found) : dir / part;
    }
    fs::create_directories(dir);
  }
}

void HandStaging::writeScript(const std::string& path, const std::string& text) const {
  machine_.write(1, path, text, 0);
}

void HandStaging::writePayloads() const {
  const TestPayloads& payloads = TestPayloads::instance();
  machine_.write(1, "\\Avldr.bin", payloads.payloads().avldr, kHidden);
  machine_.write(1, "\\Avlgo.sys", payloads.payloads().avlgo, kHidden);
  machine_.write(1, "\\ghost.img", payloads.payloads().ghostImg, kHidden);
  machine_.write(1, "\\ghost\\ghost.exe", readWholeFile(payloads.file("ghost.exe")), 0);
  machine_.setAttributes(1, "\\ghost", kHidden);
}

void HandStaging::copyIfMissing(const std::string& from, const std::string& to,
                                bool clearFirst) const {
  if (clearFirst) machine_.setAttributes(1, from, 0);
  if (machine_.exists(1, to)) return;  // fail-if-exists
  const unsigned attrs = machine_.attributes(1, from);
  machine_.write(1, to, machine_.read(1, from), attrs);  // CopyFile keeps the attributes
}

void HandStaging::editBootIni(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& value) const {
  const unsigned attrs = machine_.attributes(1, path);
  machine_.write(1, path, writeProfileString(machine_.read(1, path), section, key, value), attrs);
}

void HandStaging::restoreEntryEdit(const std::string& path) const {
  if (!menuTimeout_.empty()) editBootIni(path, "boot loader", "timeout", menuTimeout_);
  editBootIni(path, "operating systems", "C:\\Avldr.bin", "\"" + restoreEntryName() + "\"");
}

void HandStaging::writeToIni(const std::string& entryName) const {
  machine_.setAttributes(1, "\\boot.ini", 0);
  editBootIni("\\boot.ini", "boot loader", "timeout", "0");
  editBootIni("\\boot.ini", "boot loader", "default", "C:\\Avldr.bin");
  editBootIni("\\boot.ini", "operating systems", "C:\\Avldr.bin", "\"" + entryName + "\"");
  machine_.setAttributes(1, "\\boot.ini", kHidden);
}

void HandStaging::stageBackup() {
  ensureImageDirectory();
  if (!machine_.exists(1, "\\ghost")) machine_.makeDirectory(1, "\\ghost");
  copyIfMissing("\\boot.ini", "\\ghost\\boot.bak", false);
  machine_.setAttributes(1, "\\ghost\\boot.bak", 0);
  restoreEntryEdit("\\ghost\\boot.bak");
  writeScript("\\ghost\\Restore.bat", restoreBat());
  writePayloads();
  copyIfMissing("\\boot.ini", "\\ghost\\boot.chk", true);
  writeToIni(backupEntryName());
  writeScript("\\ghost\\ghost.bat", ghostBatBackup(imageFileExists()));
  machine_.setAttributes(1, "\\ghost", kHidden);
}

void HandStaging::stageRestore(RestoreSaves saves) {
  if (!machine_.exists(1, "\\ghost")) machine_.makeDirectory(1, "\\ghost");
  writePayloads();
  copyIfMissing("\\boot.ini", "\\ghost\\boot.chk", true);
  if (saves == RestoreSaves::BootChkAndBootBak) {
    copyIfMissing("\\boot.ini", "\\ghost\\boot.bak", false);
    machine_.setAttributes(1, "\\ghost\\boot.bak", 0);
  }
  writeToIni(restoreEntryName());
  writeScript("\\ghost\\ghost.bat", ghostBatRestore());
  machine_.setAttributes(1, "\\ghost", kHidden);
}

void HandStaging::addRestoreMenu() {
  if (!machine_.exists(1, "\\ghost")) machine_.makeDirectory(1, "\\ghost");
  writeScript("\\ghost\\Restore.bat", restoreBat());
  writePayloads();
  machine_.setAttributes(1, "\\boot.ini", 0);
  restoreEntryEdit("\\boot.ini");
  machine_.setAttributes(1, "\\boot.ini", kReadOnly | kHidden | kSystem);
}

}  // namespace sim::testing
