// Placeholder until the image-path checks land.
#include "app/form1.h"

namespace pellucor {

void TForm1::FindClick() { open(); }
void TForm1::open() {}
void TForm1::Name() {}
void TForm1::go() { PathOk = true; }
void TForm1::jczw() { TextOk = true; }

}  // namespace pellucor
