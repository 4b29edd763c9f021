// The record the boot-time side writes on the system drive (\pellucor.ini)
// after each imaging run it carries out: a staged backup, a staged restore
// whose tool returned instead of restarting, a restore from the menu that
// the tool did not complete. It is written after the dump, so an image
// never holds the record of its own making; the program reads it once at
// its next start and removes it.
//   [result] id (the staging's id, as its script set it),
//            operation (backup, restore or menu), failed (1 or 0)
#pragma once

#include <optional>
#include <string>

#include "staging/staging_id.h"
#include "staging/staging_layout.h"

namespace pellucor {

enum class RecordedOperation { Backup, Restore, Menu, Unknown };

struct RunRecord {
  std::string stagingId;
  RecordedOperation operation = RecordedOperation::Unknown;
  bool failed = false;
};

std::optional<RunRecord> readRunRecord(const StagingLayout& layout);
void discardRunRecord(const StagingLayout& layout);

}  // namespace pellucor
