// A staging changes several files on the system drive and the registry
// record before boot.ini is armed. When it stops before that, everything it
// changed goes back as it was, so the next start does what it would have
// done without this staging: a leftover boot.bak beside Restore.bat would
// send the restore menu down the pending-operation path, and a Restore.bat
// for an image that was never made leaves a menu that restores nothing.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pellucor {

class StagingRollback {
 public:
  // Keeps the file's bytes and attributes (or that it was missing) before
  // the staging first changes it. Throws PlatformError when an existing
  // file cannot be read: the staging must not go on without its copy.
  void rememberFile(const std::string& path);
  // For the payloads, which are the same bytes for every staging: only
  // whether the staging created the file, so that it can go again.
  void rememberCreated(const std::string& path);
  // A folder the staging may create, removed again when it is left empty.
  void rememberFolder(const std::string& path);
  // The boot.ini whose entries start the payloads: while it still names the
  // loader once the rest is put back (it could not be put back, or named it
  // before), the payloads the staging created stay, or its entry would
  // start a file that is gone and the machine would not start.
  void keepCreatedWhileNamedIn(const std::string& bootIni);
  // The registry record of the last image.
  void rememberLastImage();
  // Only the attributes of a file the staging may unlock (an image to be
  // replaced: its bytes are not the staging's to keep).
  void rememberAttributes(const std::string& path);

  // Puts back everything that differs from what was remembered, the last
  // remembered first. Returns what could not be put back.
  std::vector<std::string> putBack() const;

 private:
  struct SavedFile {
    std::string path;
    bool existed = false;
    std::string bytes;
    std::uint32_t attributes = 0;
  };
  std::vector<SavedFile> files_;
  std::vector<std::string> created_;
  std::vector<std::string> folders_;
  std::vector<std::pair<std::string, std::uint32_t>> attributes_;
  std::string bootIni_;
  bool lastImageRemembered_ = false;
  std::string lastImage_;
};

}  // namespace pellucor
