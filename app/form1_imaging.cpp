// Placeholder until the imaging scripts land.
#include "app/form1.h"

namespace pellucor {

void TForm1::hf() {}
void TForm1::WriteGhostBat() {}

}  // namespace pellucor
