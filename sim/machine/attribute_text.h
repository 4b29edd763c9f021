// DOS attributes as a trace shows them.
#pragma once

#include <string>

namespace sim {

// Read-only, hidden and system as "RHS", a dash for each bit not set.
std::string attributeLetters(unsigned attrs);

}  // namespace sim
