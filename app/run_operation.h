// One press of Run: the steps that turn the path field and the chosen mode
// into a pending backup or restore, with every question and message of the
// run. It lives for one RunClick and keeps only what lives that long (the
// image drive's kind); everything else is the main window's state.
#pragma once

#include <string>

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
  // The checks (form1_run_checks.cpp): the path field judged by the rules
  // of run_acceptance.h for its role in the run (by default the chosen
  // mode's), the message of a refusal shown, false when the run must end.
  // A path that passes gets its directory.
  bool openingSteps();
  bool openingSteps(ImageRole role);
  // The names of the path field judged as typed, before ".gho" is appended,
  // which would hide a name that ends in a dot or is empty; a path that
  // fails the form's earlier rules (rooted, single-byte) goes on to be
  // refused for them with its suffix, as ever.
  bool typedPathPasses();
  void showRefusal(const Refusal& refusal);

  // The branches (form1_run.cpp).
  void backup();
  void restore();
  int confirm();
  // Whether the image may not fit on its drive and, if so, whether the
  // user goes on (form1_backup_space.cpp).
  bool spaceForImageOrGoAhead();

  // The copy of a restore image off removable or optical media
  // (form1_media_copy.cpp): false when the run must end.
  bool copyFromMedia();

  // The common staging sequence and the offer to restart
  // (form1_run_staging.cpp).
  void stage(bool backup);
  bool stageFiles(bool backup, StagingRollback& rollback);
  void showUndoAsPending();

  void warn(const RunMessage& message);

  TForm1& form_;
  Form1View& view_;
  std::string driveKind_;
};

}  // namespace pellucor
