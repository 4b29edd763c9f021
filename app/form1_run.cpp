// RunClick: stages a backup or a restore from the Run button. The opening
// steps and the two branches; the checks, the copy from media and the
// staging itself live beside this file.
#include <windows.h>

#include "app/run_operation.h"
#include "platform/file_system.h"
#include "staging/run_rules.h"

namespace pellucor {

void TForm1::RunClick() { RunOperation(*this).run(); }

void RunOperation::run() {
  form_.go();
  if (!form_.PathOk) return;
  if (!typedPathPasses()) return;
  form_.Name();  // the field shows the path with the suffix it is staged with
  const bool backupChosen = view_.isBackupChecked();
  const auto image = checkedImage(
      view_.editText(), backupChosen ? ImageRole::BackupTarget : ImageRole::RestoreSource);
  if (!image) return;
  if (backupChosen) {
    backup(*image);
  } else {
    restore(*image);
  }
}

int RunOperation::confirm() {
  return view_.messageBox("您确定要执行" + form_.OpName + "吗？", form_.OpName,
                          MB_ICONQUESTION | MB_OKCANCEL);
}

void RunOperation::backup(CheckedImage image) {
  if (confirm() != IDOK) return;
  // A file browsed to after No is overwritten just the same, so it gets the
  // same question.
  while (fileExists(image.path)) {
    const int answer = view_.messageBox("发现重复文件，是否覆盖此文件？", "文件重复",
                                        MB_ICONINFORMATION | MB_YESNO);
    if (answer == IDYES) break;
    if (answer != IDNO) return;
    form_.open();
    form_.go();
    if (!form_.PathOk) return;
    // The browsed path goes into the scripts in place of the typed one, so
    // it is held to everything the typed one was.
    auto browsed = checkedImage(view_.editText(), ImageRole::BackupTarget);
    if (!browsed) return;
    image = std::move(*browsed);
  }
  if (!spaceForImageOrGoAhead(image)) return;
  view_.showTimeoutDialog(form_.MenuTimeout, form_.MenuConfirmed);
  if (!form_.MenuConfirmed) return;
  stage(image);
}

void RunOperation::restore(const CheckedImage& image) {
  if (!directoryExists(image.ImageDir)) {
    if (!forceDirectories(image.ImageDir)) {
      view_.messageBox("输入的路径不正确！", "错误", MB_ICONWARNING);
      return;
    }
    stage(image);
    return;
  }
  if (image.ImageDriveType == DRIVE_FIXED) {
    if (confirm() != IDOK) return;
    stage(image);
    return;
  }
  // The image on the media is only the copy's source; where the scripts
  // find the image is judged for the copy's destination.
  const std::string caption = driveCaption(image.ImageDrive, image.DriveKind);
  if (view_.messageBox(
          "提示： " + image.ImageDrive + "为" + image.DriveKind + "，是否将镜像文件拷贝到磁盘？",
          caption, MB_ICONINFORMATION | MB_OKCANCEL) != IDOK) {
    return;
  }
  const auto copy = copyFromMedia(image);
  if (!copy) return;
  stage(*copy);
}

void RunOperation::warn(const RunMessage& message) {
  view_.messageBox(message.text, message.caption, MB_ICONWARNING);
}

}  // namespace pellucor
