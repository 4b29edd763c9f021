#include "attribute_text.h"

#include "dos/dos.h"

namespace sim {

std::string attributeLetters(unsigned attrs) {
  std::string letters;
  letters += (attrs & kReadOnly) ? 'R' : '-';
  letters += (attrs & kHidden) ? 'H' : '-';
  letters += (attrs & kSystem) ? 'S' : '-';
  return letters;
}

}  // namespace sim
