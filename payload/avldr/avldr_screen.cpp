#include "avldr_screen.h"

#include <cstddef>

#include "g2ldr_layout.h"
#include "g2ldr_patch.h"

namespace pellucor {
namespace {

std::string textAt(std::string_view avldr, std::size_t offset) {
  const std::size_t end = avldr.find('\0', offset);
  if (end == std::string_view::npos) {
    throw G2ldrLayoutMismatch("no text ends after offset " + std::to_string(offset) +
                              " of the first-stage loader");
  }
  return std::string(avldr.substr(offset, end - offset));
}

}  // namespace

AvldrScreenTexts readAvldrScreenTexts(std::string_view avldr) {
  if (avldr.size() != g2ldr::kSize) {
    throw G2ldrLayoutMismatch("the first-stage loader should be " + std::to_string(g2ldr::kSize) +
                              " bytes but is " + std::to_string(avldr.size()));
  }
  AvldrScreenTexts texts;
  texts.fat32Label = textAt(avldr, g2ldr::kFat32LabelText);
  texts.ntfsLabel = textAt(avldr, g2ldr::kNtfsLabelText);
  texts.fat32NotFound = textAt(avldr, g2ldr::kFat32NotFoundText);
  texts.ntfsNotFound = textAt(avldr, g2ldr::kNtfsNotFoundText);
  texts.emptyEntry = textAt(avldr, g2ldr::kEmptyEntryText);
  texts.nowhere = textAt(avldr, g2ldr::kNowhereText);
  // The hot key is the space bar; its prompt is printed in two pieces.
  texts.holdPrompt = textAt(avldr, g2ldr::kHoldKeyText) + textAt(avldr, g2ldr::kHoldPromptText);
  texts.countdown = textAt(avldr, g2ldr::kCountdownText) +
                    std::to_string(static_cast<unsigned char>(avldr[g2ldr::kCountdownSeconds]));
  return texts;
}

}  // namespace pellucor
