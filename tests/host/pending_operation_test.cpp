// The operation a pending staging runs at the next start, as the undo button
// and every undo message name it: ghost.bat's imaging command where there is
// one, boot.ini's entry otherwise. The scripts are made by the program's own
// text builders.
#include "staging/pending_operation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "staging/imaging_script_text.h"
#include "staging/staging_layout.h"
#include "tests/imaging_script_bytes.h"

namespace pellucor {
namespace {

using examples::kStagingId;
using examples::scriptBytes;

TEST(PendingOperation, GhostBatsCommandNamesItAndTheEntryOnlyWithoutOne) {
  const std::string image = "D:\\Ghost\\SysBak.gho";
  const std::string backupNew = scriptBytes(backupLines(2, image, false, kStagingId));
  const std::string backupOver = scriptBytes(backupLines(2, image, true, kStagingId));
  const std::string restore = scriptBytes(restoreLines(2, image, kStagingId));
  const std::string headerOnly = headerLine();
  const struct {
    const char* name;
    std::string ghostBat;
    std::string bootEntry;
    std::string expected;
  } cases[] = {
      {"a backup as staged", backupNew, kBackupName, kBackupName},
      // The start-up offer rewrote the entry; the backup still runs.
      {"a backup under the restore entry", backupOver, kRestoreName, kBackupName},
      {"a restore as staged", restore, kRestoreName, kRestoreName},
      {"a restore whatever the entry", restore, kBackupName, kRestoreName},
      {"a restore under no entry", restore, "", kRestoreName},
      {"no imaging command, backup entry", headerOnly, kBackupName, kBackupName},
      {"no ghost.bat, backup entry", "", kBackupName, kBackupName},
      {"no ghost.bat, restore entry", "", kRestoreName, kRestoreName},
      {"no ghost.bat and no entry", "", "", kRestoreName},
      {"no ghost.bat, another entry", "", "Windows XP", kRestoreName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pendingOperationName(c.ghostBat, c.bootEntry), c.expected);
  }
}

TEST(PendingOperation, TheCaptionNamesTheSameOperation) {
  EXPECT_EQ(undoCaptionFor(kBackupName), "撤消备份(&U)");
  EXPECT_EQ(undoCaptionFor(kRestoreName), "撤消还原(&U)");
}

}  // namespace
}  // namespace pellucor
