// RunClick: stages a backup or a restore from the Run button.
#include "app/form1.h"

namespace pellucor {

void TForm1::RunClick() {}

bool TForm1::wouldStageBackupOf(const std::string&) { return false; }

}  // namespace pellucor
