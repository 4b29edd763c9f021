// What the Windows side leaves on the system drive (partition 1), staged by
// hand in the order and with the attributes the staging layout fixes, so
// the boot-time side can be tried on every state.
#pragma once

#include <string>

#include "machine_fixture.h"

namespace sim::testing {

// WritePrivateProfileString's edit of an INI text: the key's value is
// replaced in place, or the key is added at the end of its section (the
// section at the end of the file when missing). The program edits boot.ini
// through the Win32 profile functions themselves, which have no native
// counterpart to call here; its batch files come from its own text builders.
std::string writeProfileString(const std::string& ini, const std::string& section,
                               const std::string& key, const std::string& value);

// CP936 texts of the boot-menu entries.
std::string backupEntryName();   // 备份系统
std::string restoreEntryName();  // 还原系统

class HandStaging {
 public:
  HandStaging(MachineFixture& machine, std::string imagePath = "D:\\Ghost\\SysBak.gho",
              std::string menuTimeout = "5")
      : machine_(machine), imagePath_(std::move(imagePath)), menuTimeout_(std::move(menuTimeout)) {}

  void stageBackup();
  // A restore saves boot.ini twice, as boot.chk and boot.bak, so every
  // boot-time path puts it back. BootChkOnly leaves what a staging by an
  // earlier release leaves, which the boot-time scripts still put right.
  enum class RestoreSaves { BootChkAndBootBak, BootChkOnly };
  void stageRestore(RestoreSaves saves = RestoreSaves::BootChkAndBootBak);
  void addRestoreMenu();

  // The script texts as the Windows side writes them (CR LF, an empty line
  // after each command line).
  std::string restoreBat() const;
  std::string ghostBatBackup(bool imageExists) const;
  std::string ghostBatRestore() const;
  // The partition number the Windows side gives the image's drive letter.
  int partitionNo() const;

 private:
  void writePayloads() const;
  void copyIfMissing(const std::string& from, const std::string& to, bool clearFirst) const;
  void restoreEntryEdit(const std::string& path) const;
  void writeToIni(const std::string& entryName) const;
  void editBootIni(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) const;
  void writeScript(const std::string& path, const std::string& text) const;
  bool imageFileExists() const;
  // The user saves the image into a folder that exists.
  void ensureImageDirectory() const;

  MachineFixture& machine_;
  std::string imagePath_;
  std::string menuTimeout_;
};

}  // namespace sim::testing
