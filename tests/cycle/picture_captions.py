"""What each picture of a run shows, in a sentence, from the name it was
kept under: the cycle driver names a window's picture by the user script's
tag for it (NN-TAG.bmp), the DOS screens are named by what they show
(dos_screens.Screen.name)."""

import re

# Ends of a window's tag, the longest first where one ends another.
WINDOWS = [
    ("offer-timeout", "After the offer: how many seconds the boot menu shows 还原系统"),
    ("main-window", "Pellucor's main window: the operation chosen and the image path"),
    ("copy-question", "The image is on a CD-ROM: Pellucor offers to copy it to a disk first"),
    ("save-dialog", "Where on a disk the copy of the CD-ROM's image goes"),
    ("undo-question", "Pellucor asks whether to undo the staged operation"),
    ("undo-done", "The undo is done: the next start is Windows again"),
    ("pending-at-start", "Pellucor starts with an operation staged: the undo button shows"),
    ("backup-failed", "At its start Pellucor says the last backup did not finish, and what the boot menu does now"),
    ("your-choice", "A window the person opened on their own, answered as they chose"),
    ("question", "Pellucor asks to confirm the operation; the answer is 确定"),
    ("duplicate", "The image file exists: Pellucor asks whether to overwrite it"),
    ("space", "Pellucor warns that the image's drive may be too small, and asks whether to go on"),
    ("timeout", "How many seconds the boot menu will show 还原系统 on later starts"),
    ("done", "Staged: Pellucor offers to restart now; the run answers 取消 and starts the simulated PC itself"),
    ("staged", "The main window after staging: the undo button now shows"),
    ("stopped", "The staging stopped, and Pellucor says why"),
    ("refused", "Pellucor refuses the image path before writing anything"),
    ("offer", "At its start Pellucor offers to add 还原系统 to the boot menu for the image it recorded"),
]

SCREENS = {
    "boot-menu": "The boot menu of Windows' loader; the entry taken is highlighted",
    "boot-loaders": "The boot loaders hand over to DOS on the boot image",
    "welcome": "DOS on the boot image: the welcome screen",
    "imaging-tool": "The imaging tool at work",
    "restore-menu": "The restore menu counts down; when it runs out it restores",
    "screen": "What the DOS screen shows",
}

PROGRAM_PICTURE = re.compile(r"^program\d+-\d+-(.+)\.png$")
NOTICE = re.compile(r"^(.*)-\d+$")
DOS_PICTURE = re.compile(r"^dos\d+-start(\d+)-\d+-(.+)\.png$")


def caption(file_name):
    """The sentence for a picture kept as `file_name` (no folder)."""
    program = PROGRAM_PICTURE.match(file_name)
    if program:
        tag = program.group(1)
        for end, sentence in WINDOWS:
            if tag == end or tag.endswith("-" + end):
                return sentence
        if NOTICE.match(tag):
            return "What Pellucor says at its start, before its main window"
        return "A window of Pellucor"
    dos = DOS_PICTURE.match(file_name)
    if dos:
        return "%s (start %s)" % (SCREENS.get(dos.group(2), SCREENS["screen"]), dos.group(1))
    if file_name == "pellucor.png":
        return "Pellucor's main window"
    return "A picture of the run"
