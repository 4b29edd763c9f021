// The seam between the access rules and the system: what the staging asks
// of file security, so that the same steps run against Windows
// (staging/system_access_control) and against a table in the native tests.
#pragma once

#include <optional>
#include <string>

#include "staging/access_rules.h"

namespace pellucor {

// What stands at a path.
struct FoundObject {
  bool isFolder = false;
  bool isReparsePoint = false;
  // Nothing when the owner and access list could not be read.
  std::optional<ObjectSecurity> security;
};

class AccessControl {
 public:
  virtual ~AccessControl() = default;

  // Whether the volume that holds `path` ("X:\..." ) keeps access lists
  // (NTFS does, FAT does not). Throws PlatformError when it cannot be asked.
  virtual bool keepsAccessLists(const std::string& path) = 0;
  // Whether the account the program runs as is an administrator.
  virtual bool runningUserIsAdministrator() = 0;
  // Nothing when nothing is there.
  virtual std::optional<FoundObject> find(const std::string& path) = 0;
  // Gives the object at `path` the owner and access list of `security`,
  // taking it over where need be. Throws PlatformError with the reason when
  // it cannot.
  virtual void apply(const std::string& path, const ObjectSecurity& security) = 0;
  // Makes one folder with `security` from its first moment, or with what it
  // inherits when nothing is given. Throws PlatformError with the reason.
  virtual void makeFolder(const std::string& path,
                          const std::optional<ObjectSecurity>& security) = 0;
};

}  // namespace pellucor
