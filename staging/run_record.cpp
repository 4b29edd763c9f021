#include "staging/run_record.h"

#include "platform/file_system.h"
#include "platform/profile_file.h"

namespace pellucor {
namespace {

constexpr const char* kSection = "result";

RecordedOperation operationFrom(const std::string& text) {
  if (text == "backup") return RecordedOperation::Backup;
  if (text == "restore") return RecordedOperation::Restore;
  if (text == "menu") return RecordedOperation::Menu;
  return RecordedOperation::Unknown;
}

}  // namespace

std::optional<RunRecord> readRunRecord(const StagingLayout& layout) {
  const std::string path = layout.runRecord();
  if (!fileExists(path)) return std::nullopt;
  RunRecord record;
  record.stagingId = readProfileString(path, kSection, "id");
  record.operation = operationFrom(readProfileString(path, kSection, "operation"));
  record.failed = readProfileString(path, kSection, "failed") == "1";
  return record;
}

void discardRunRecord(const StagingLayout& layout) { deleteUnlocked(layout.runRecord()); }

}  // namespace pellucor
