#include "app/last_backup_messages.h"

namespace pellucor {
namespace {

constexpr const char* kBackupCaption = "备份没有成功";
constexpr const char* kRestoreCaption = "还原没有成功";

constexpr const char* kLikelyBackupCauses =
    "可能的原因：镜像所在的磁盘空间不足（最常见），磁盘出错，或镜像文件无法写入。";
constexpr const char* kLikelyRestoreCauses =
    "可能的原因：镜像文件损坏或无法读取，或镜像所在的磁盘出错。";

}  // namespace

RunMessage stagedBackupFailed(const std::string& image, MenuAfterFailedBackup menu,
                              const std::string& earlierImage) {
  std::string text = "最近一次暂存的系统备份没有完成：镜像工具在把系统备份到" + image +
                     "时报告失败。" + kLikelyBackupCauses + "\n\n";
  switch (menu) {
    case MenuAfterFailedBackup::EarlierImage:
      text += "启动菜单的“还原系统”仍然还原之前的镜像" + earlierImage + "。";
      break;
    case MenuAfterFailedBackup::ImageOverwritten:
      text +=
          image +
          "已被这次没有完成的备份改写，不能再用来还原，启动菜单的“还原系统”已删除，下次启动时将直接进入Windows。";
      break;
    case MenuAfterFailedBackup::NoMenu:
      text += "启动菜单中没有“还原系统”，下次启动时将直接进入Windows。";
      break;
  }
  text += "\n\n请腾出镜像所在磁盘的空间或另选位置，重新备份系统。";
  return {text, kBackupCaption};
}

RunMessage stagedRestoreFailed(const std::string& image) {
  return {"最近一次暂存的系统还原没有完成：镜像工具从" + image + "还原系统时报告失败。" +
              kLikelyRestoreCauses + "\n\n系统分区可能没有被还原，请检查镜像后重新还原。",
          kRestoreCaption};
}

RunMessage menuRestoreFailed(const std::string& image) {
  const std::string from = image.empty() ? std::string("启动菜单的镜像") : image;
  return {"上次从启动菜单的“还原系统”还原系统没有完成：镜像工具从" + from + "还原时报告失败。" +
              kLikelyRestoreCauses +
              "\n\n启动菜单的“还原系统”仍然还原这个镜像，请先检查它，或重新备份系统。",
          kRestoreCaption};
}

}  // namespace pellucor
