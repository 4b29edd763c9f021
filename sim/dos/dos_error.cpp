#include "dos.h"

namespace sim {

std::string dosErrorText(DosError error) {
  switch (error) {
    case DosError::kNone:
      return "";
    case DosError::kFileNotFound:
      return "File not found";
    case DosError::kPathNotFound:
      return "Path not found";
    case DosError::kAccessDenied:
      return "Access denied";
    case DosError::kInvalidDrive:
      return "Invalid drive";
    case DosError::kSameFile:
      return "File cannot be copied onto itself";
    case DosError::kGeneralFailure:
      break;
  }
  return "General failure";
}

}  // namespace sim
