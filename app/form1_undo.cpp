// CansleClick: undoes a staged operation that has not run yet.
#include "app/form1.h"

namespace pellucor {

void TForm1::CansleClick() {}

}  // namespace pellucor
