#include "app/form1.h"

#include "staging/boot_ini.h"
#include "staging/payload_extraction.h"

namespace pellucor {

void TForm1::BackupClick() {
  if (view_.isBackupChecked()) {
    view_.setLabel1Caption("系统将备份到：");
    view_.setRunCaption("备 份(&B)");
    OpName = view_.backupCaption();
  } else {
    view_.setLabel1Caption("系统还原来自：");
    view_.setRunCaption("还 原(&R)");
    OpName = view_.restoreCaption();
  }
}

void TForm1::EscClick() { view_.closeWindow(); }

void TForm1::Image1Click() { view_.shellOpen("IEXPLORE.EXE", kMakerWebAddress); }

void TForm1::WMDROPFILES(const std::vector<std::string>& droppedNames) {
  // Each name replaces the last, so several files leave the last one.
  for (const auto& name : droppedNames) view_.setEditText(name);
}

void TForm1::WriteToIni(ImagingMode mode) {
  const std::string name =
      mode == ImagingMode::Restore ? view_.restoreCaption() : view_.backupCaption();
  writePendingEntry(layout(), name);
}

void TForm1::GFiles() { writePayloads(GetModuleHandleA(nullptr), layout()); }

}  // namespace pellucor
