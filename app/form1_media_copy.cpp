// A restore image on removable or optical media is copied to a fixed drive
// first, where the imaging tool can find it at the next start. (windows.h
// and shellapi.h, in that order, come with the main window's header.)

#include "app/run_operation.h"
#include "platform/file_system.h"
#include "staging/image_path_rules.h"
#include "staging/run_rules.h"

namespace pellucor {

std::optional<CheckedImage> RunOperation::copyFromMedia(const CheckedImage& source) {
  form_.CopySource = source.path;
  const auto chosen = view_.runSaveDialog("Ghost 镜像文件(*.gho)|*.gho", "D:\\");
  if (!chosen) return std::nullopt;
  const std::string destination = withImageSuffix(*chosen);
  // From here on the field shows the destination: the path the run now
  // stages, and what stays there when the run ends early.
  view_.setEditText(destination);
  // The destination is what the scripts will name: it is held to every
  // check the typed path was, before anything is copied.
  auto copy = checkedImage(destination, ImageRole::CopyDestination);
  if (!copy) return std::nullopt;

  const auto sourceSize = fileSize(form_.CopySource);
  form_.CopyFrom = shellPathList(form_.CopySource);
  form_.CopyTo = shellPathList(destination);
  // The save dialog has asked before replacing the file, so the copy
  // overwrites it; a renamed copy would leave the scripts naming the old one.
  if (fileExists(destination)) setAttributes(destination, kAttrCleared);
  form_.FileOp = SHFILEOPSTRUCTA{};
  form_.FileOp.wFunc = FO_COPY;
  form_.FileOp.pFrom = form_.CopyFrom.data();
  form_.FileOp.pTo = form_.CopyTo.data();
  form_.FileOp.fFlags = FOF_NOCONFIRMATION;
  form_.FileOp.fAnyOperationsAborted = FALSE;
  form_.FileOp.hNameMappings = nullptr;
  form_.FileOp.lpszProgressTitle = nullptr;
  const int result = view_.shellFileOperation(form_.FileOp, true);
  // The user stopped the copy in the shell's own window: nothing to say.
  if (form_.FileOp.fAnyOperationsAborted) return std::nullopt;
  if (result != 0 || !sourceSize || fileSize(destination) != sourceSize) {
    warn(mediaCopyFailed(form_.CopySource, destination, form_.OpName));
    return std::nullopt;
  }
  return copy;
}

}  // namespace pellucor
