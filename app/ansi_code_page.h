// The lead bytes of the ANSI code page of the user's locale (936 on the
// systems served; single-byte code pages have none), for the path rules.
#pragma once

#include "app/image_path_rules.h"

namespace pellucor {

LeadByteTest ansiLeadByteTest();

}  // namespace pellucor
