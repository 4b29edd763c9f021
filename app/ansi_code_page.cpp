#include "app/ansi_code_page.h"

#include <windows.h>

namespace pellucor {

LeadByteTest ansiLeadByteTest() {
  const UINT codePage = GetACP();
  return [codePage](unsigned char byte) { return IsDBCSLeadByteEx(codePage, byte) != FALSE; };
}

}  // namespace pellucor
