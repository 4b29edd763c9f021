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
  form_.Name();  // every later step reads the path with its suffix
  if (!openingSteps()) return;
  if (view_.isBackupChecked()) {
    backup();
  } else {
    restore();
  }
}

int RunOperation::confirm() {
  return view_.messageBox("您确定要执行" + form_.OpName + "吗？", form_.OpName,
                          MB_ICONQUESTION | MB_OKCANCEL);
}

void RunOperation::backup() {
  if (confirm() != IDOK) return;
  // A file browsed to after No is overwritten just the same, so it gets the
  // same question.
  while (fileExists(view_.editText())) {
    const int answer = view_.messageBox("发现重复文件，是否覆盖此文件？", "文件重复",
                                        MB_ICONINFORMATION | MB_YESNO);
    if (answer == IDYES) break;
    if (answer != IDNO) return;
    form_.open();
    form_.go();
    if (!form_.PathOk) return;
    // The browsed path goes into the scripts as well, so it is held to
    // everything the typed one was.
    if (!openingSteps(ImageRole::BackupTarget)) return;
  }
  if (!spaceForImageOrGoAhead()) return;
  view_.showTimeoutDialog(form_.MenuTimeout, form_.MenuConfirmed);
  if (!form_.MenuConfirmed) return;
  stage(true);
}

void RunOperation::restore() {
  if (!directoryExists(form_.ImageDir)) {
    if (!forceDirectories(form_.ImageDir)) {
      view_.messageBox("输入的路径不正确！", "错误", MB_ICONWARNING);
      return;
    }
    stage(false);
    return;
  }
  if (form_.PartitionNo == DRIVE_FIXED) {
    if (confirm() != IDOK) return;
    stage(false);
    return;
  }
  // The image on the media is only the copy's source; where the scripts
  // find the image is judged for the copy's destination.
  const std::string caption = driveCaption(form_.ImageDrive, driveKind_);
  if (view_.messageBox(
          "提示： " + form_.ImageDrive + "为" + driveKind_ + "，是否将镜像文件拷贝到磁盘？",
          caption, MB_ICONINFORMATION | MB_OKCANCEL) != IDOK) {
    return;
  }
  if (!copyFromMedia()) return;
  stage(false);
}

void RunOperation::warn(const RunMessage& message) {
  view_.messageBox(message.text, message.caption, MB_ICONWARNING);
}

}  // namespace pellucor
