// DOS drives over host directories: each mounted letter is a directory of
// the machine; names are found without regard to case and created as
// written (as 8.3 names in upper case while long names are off); attributes
// live where Wine keeps them (dos_attributes.h). Long names are on until
// setLongNames(false).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dos.h"

namespace sim {

class HostFileSystem final : public DosFileSystem {
 public:
  std::optional<std::string> driveRoot(char letter) const override;
  void mount(char letter, const std::string& hostDir) override;
  void unmount(char letter) override;
  bool longNames() const override;
  void setLongNames(bool on) override;

  std::optional<std::string> resolve(const std::string& dosPath) const override;
  std::optional<std::string> absolutePath(const std::string& dosPath) const override;
  bool exists(const std::string& dosPath) const override;
  bool isDirectory(const std::string& dosPath) const override;
  std::vector<std::string> glob(const std::string& dosPattern,
                                bool includeDirectories) const override;
  unsigned attributes(const std::string& dosPath) const override;
  void setAttributes(const std::string& dosPath, unsigned attrs) override;

  char currentDrive() const override;
  void setCurrentDrive(char letter) override;
  std::string currentDirectory(char letter) const override;
  DosError setCurrentDirectory(const std::string& dosPath) override;

  DosError copyFile(const std::string& from, const std::string& to) override;
  DosError deleteFile(const std::string& dosPath) override;
  DosError moveFile(const std::string& from, const std::string& to) override;
  DosError removeTree(const std::string& dosPath) override;
  DosError makeDirectory(const std::string& dosPath) override;

  // Files whose data the driver serving them cannot read (a file-system
  // driver that fails on compressed files): copying one, or moving it to
  // another drive, fails with "Access denied". Their names, attributes and
  // moves within a drive are unaffected.
  using UnreadableFile = std::function<bool(const std::string& hostPath)>;
  void setUnreadable(UnreadableFile unreadable) { unreadable_ = std::move(unreadable); }

 private:
  // What a DOS path names on the host.
  struct Lookup {
    DosError error =
        DosError::kNone;   // kInvalidDrive, or kPathNotFound for a missing directory on the way
    std::string hostPath;  // where it is, or would be created
    std::string dosPath;   // absolute, existing parts named as on disk
    bool exists = false;
    bool isDirectory = false;
    bool isNul = false;  // the NUL device
  };
  Lookup lookup(const std::string& dosPath) const;
  // A file's destination: inside `to` when that is a directory.
  Lookup destinationFor(const Lookup& source, const std::string& to) const;

  std::map<char, std::string> roots_;
  std::map<char, std::vector<std::string>> currentDirectories_;  // names as on disk
  char currentDrive_ = 'A';
  bool longNames_ = true;
  UnreadableFile unreadable_;
};

}  // namespace sim
