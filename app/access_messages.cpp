#include "app/access_messages.h"

#include "app/error_text.h"

namespace pellucor {

RunMessage stagedItemsTakenOver(const std::vector<std::string>& paths) {
  std::string text = "以下文件或文件夹原来属于管理员以外的用户，或者他们可以更改：\n\n";
  for (const auto& path : paths) text += path + "\n";
  text +=
      "\n本程序已将它们的所有者改为Administrators，只有管理员可以更改它们。下次启动时DOS会运行或读取它们，其他用户不能再借它们改动整个硬盘。";
  return {text, "已接管文件"};
}

RunMessage takeOverRefused(const std::string& path, const std::string& reason,
                           const std::string& nextStart) {
  return {
      "无法让" + path + "只能由管理员更改：" + withoutClosingStop(reason) +
          "。\n\n管理员以外的用户可以更改它，而下次启动时DOS会运行或读取它，因此本程序没有写入任何文件，" +
          nextStart + "。",
      "无法接管文件"};
}

RunMessage imageOpenToOthersQuestion(const std::string& imagePath, const std::string& goOn,
                                     const std::string& caption) {
  return {
      "镜像文件" + imagePath +
          "或它所在的文件夹可以被管理员以外的用户更改或替换，它可能已不是您备份的系统，还原时它将覆盖整个系统分区。\n\n" +
          goOn,
      caption};
}

}  // namespace pellucor
