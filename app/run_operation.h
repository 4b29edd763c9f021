// One press of Run: the steps that turn the path field and the chosen mode
// into a pending backup or restore, with every question and message of the
// run. The field is read where the user's input is checked; what the checks
// accept becomes a CheckedImage, which every later step takes as an
// argument. It lives for one RunClick; the rest is the main window's state.
#pragma once

#include <optional>
#include <string>

#include "app/checked_image.h"
#include "app/form1.h"
#include "app/run_messages.h"
#include "staging/run_acceptance.h"
#include "staging/staging_rollback.h"

namespace pellucor {

class RunOperation {
 public:
  explicit RunOperation(TForm1& form) : form_(form), view_(form.view()) {}
  RunOperation(const RunOperation&) = delete;
  RunOperation& operator=(const RunOperation&) = delete;

  void run();

 private:
  // The checks (form1_run_checks.cpp): `path` judged by the rules of
  // run_acceptance.h for its role in the run, the message of a refusal
  // shown, nothing when the run must end. A path that passes gets its
  // directory.
  // A backup's target makes a backup's value, every other role a restore's.
  std::optional<CheckedImage> checkedImage(const std::string& path, ImageRole role);
  // The names of the path field judged as typed, before ".gho" is appended,
  // which would hide a name that ends in a dot or is empty; a path that
  // fails the form's earlier rules (rooted, single-byte) goes on to be
  // refused for them with its suffix, as ever.
  bool typedPathPasses();
  // `judged`: the path refused and what was found of its drive.
  void showRefusal(const Refusal& refusal, const CheckedImage& judged);

  // The branches (form1_run.cpp).
  void backup(CheckedImage image);
  void restore(const CheckedImage& image);
  int confirm();
  // Whether the image may not fit on its drive and, if so, whether the
  // user goes on (form1_backup_space.cpp).
  bool spaceForImageOrGoAhead(const CheckedImage& image);

  // The copy of a restore image off removable or optical media
  // (form1_media_copy.cpp): the copy, checked, which the run stages from
  // then on; nothing when the run must end.
  std::optional<CheckedImage> copyFromMedia(const CheckedImage& source);

  // The common staging sequence and the offer to restart
  // (form1_run_staging.cpp).
  void stage(const CheckedImage& image);
  bool stageFiles(const CheckedImage& image, StagingRollback& rollback);

  void warn(const RunMessage& message);

  TForm1& form_;
  Form1View& view_;
};

}  // namespace pellucor
