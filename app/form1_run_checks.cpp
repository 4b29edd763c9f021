// The checks of a run: the rules of staging/run_acceptance judge the path
// the user gave, the run shows the message of a refusal, and a path that
// passes becomes the run's CheckedImage. The start-up offer asks the same
// rules without a word.
#include <windows.h>

#include "app/run_operation.h"
#include "app/staging_access_steps.h"
#include "platform/ansi_lead_bytes.h"
#include "platform/file_system.h"
#include "platform/volumes.h"
#include "staging/image_path_rules.h"
#include "staging/run_acceptance.h"
#include "staging/run_rules.h"
#include "staging/system_facts.h"

namespace pellucor {
namespace {

std::string upperDrive(const std::string& path) { return upperAscii(path.substr(0, 2)); }

}  // namespace

bool RunOperation::typedPathPasses() {
  const SystemRunFacts facts(form_.SysDrive, GetModuleHandleA(nullptr));
  // Only the path: no rule of the form refuses for what the drive is.
  CheckedImage typed;
  typed.path = view_.editText();
  const auto refusal = pathFormRefusal(typed.path, facts);
  // Only a faulty name is refused before the suffix, which could hide it;
  // the other rules of the form refuse with the suffix in place, as always.
  if (!refusal || refusal->reason == RefusalReason::EmptyPath ||
      refusal->reason == RefusalReason::NotRootedOnDrive ||
      refusal->reason == RefusalReason::DoubleByte) {
    return true;
  }
  showRefusal(*refusal, typed);
  return false;
}

std::optional<CheckedImage> RunOperation::checkedImage(const std::string& path, ImageRole role) {
  CheckedImage image;
  image.path = path;
  image.mode = role == ImageRole::BackupTarget ? ImagingMode::Backup : ImagingMode::Restore;
  image.ImageDir = imageDirOf(path);
  image.ImageDrive = path.substr(0, 2);
  image.ImageDriveType = path.empty() ? 0 : driveTypeOf(path[0]);
  image.DriveKind = driveKindOf(image.ImageDriveType);

  const SystemRunFacts facts(form_.SysDrive, GetModuleHandleA(nullptr));
  if (const auto refusal = refusalOf(path, role, facts)) {
    showRefusal(*refusal, image);
    return std::nullopt;
  }
  // The imaging tool makes no directory: the image's must be there at the
  // next start. Made only once every rule has passed, so a refused path
  // leaves nothing behind; a restore's image is there already. Not
  // examined: a directory that cannot be made shows up in the copy, or as
  // the imaging tool's error. On NTFS it is made for administrators alone.
  if (role != ImageRole::RestoreSource) makeImageFolder(image.ImageDir);
  return image;
}

void RunOperation::showRefusal(const Refusal& refusal, const CheckedImage& judged) {
  const std::string& path = judged.path;
  const std::string& op = form_.OpName;
  switch (refusal.reason) {
    case RefusalReason::EmptyPath:
      form_.go();
      return;
    case RefusalReason::NotRootedOnDrive:
      view_.messageBox("输入的路径不正确，请检查是否填写错误！", "错误", MB_ICONWARNING);
      return;
    case RefusalReason::DoubleByte:
      form_.jczw();
      return;
    case RefusalReason::DosUnsafeCharacter:
      form_.jcfh();
      return;
    case RefusalReason::NamesFolder:
      warn(imageIsFolder(path, op));
      return;
    case RefusalReason::DosDeviceName:
      warn(imageNamesDosDevice(refusal.name, op));
      return;
    case RefusalReason::DosDeviceFolder:
      warn(folderNamesDosDevice(refusal.name, op));
      return;
    case RefusalReason::DotFolder:
      warn(pathHasDotFolder(refusal.name, op));
      return;
    case RefusalReason::EmptyFileName:
      warn(imageFileNameEmpty(op));
      return;
    case RefusalReason::TrailingDotOrBlank:
      warn(nameEndsInDotOrBlank(refusal.name, op));
      return;
    case RefusalReason::ImageMissing:
      view_.messageBox("没有找到文件，请确定文件名是否正确或该文件是否存在？", op, MB_ICONWARNING);
      return;
    case RefusalReason::NotFixedDrive:
      view_.messageBox("提示：系统镜像只能备份到硬盘驱动器！",
                       driveCaption(judged.ImageDrive, judged.DriveKind), MB_ICONINFORMATION);
      return;
    case RefusalReason::NamesDriveC:
      view_.messageBox("系统镜像文件不能备份在" + form_.SysDrive + "盘", "提示",
                       MB_TOPMOST | MB_ICONERROR);
      return;
    case RefusalReason::NotOnImagingDrive:
      warn(imageNotOnImagingDrive(op));
      return;
    case RefusalReason::OnAnotherDisk:
      warn(imageOnAnotherDisk(upperDrive(path), form_.SysDrive, op));
      return;
    case RefusalReason::PartitionsNotCountable:
      warn(partitionsNotCountable(upperDrive(path), op));
      return;
    case RefusalReason::LetterCountUntrusted:
      warn(letterCountUntrusted(upperDrive(path), std::string(1, refusal.letter) + ":", op));
      return;
    case RefusalReason::SamePathOnAnotherDrive:
      warn(samePathOnAnotherDrive(std::string(1, refusal.letter) + ":" + path.substr(2), op));
      return;
    case RefusalReason::LineTooLong:
      warn(imagePathTooLong());
      return;
    case RefusalReason::NoBootIni:
      warn(noBootIni(form_.layout().bootIni(), op));
      return;
    case RefusalReason::IncompleteBootImage:
      warn(incompleteBootImage(op));
      return;
    case RefusalReason::SystemNotFirstPartition:
      warn(systemNotFirstPartition(form_.SysDrive, op));
      return;
    case RefusalReason::OnDynamicDisk: {
      const std::string drive = std::string(1, refusal.letter) + ":";
      warn(onDynamicDisk(drive, drive == upperDrive(form_.SysDrive + "\\"), op));
      return;
    }
  }
}

bool TForm1::wouldOfferMenuFor(const std::string& imagePath) {
  // A run would add the suffix and stage another path than the recorded
  // one that Restore.bat names.
  if (!hasImageSuffix(imagePath)) return false;
  const SystemRunFacts facts(SysDrive, GetModuleHandleA(nullptr));
  return !refusalOf(imagePath, ImageRole::MenuImage, facts);
}

}  // namespace pellucor
