"""What a user does in Pellucor for each operation, as cycle driver steps
(tests/cycle/user_script.h), with every question's exact caption and text.
The restart question is answered Cancel: OK would run the shutdown program
(a person watching the run may press either).
"""

BACKUP = "备份系统"
RESTORE = "还原系统"


def opening(offer_image=None, timeout="5"):
    """The program starts; with `offer_image` the start-up check offers the
    restore menu for that recorded image first, and the offer is taken."""
    steps = []
    if offer_image:
        steps += [
            ("box", "ok", "添加启动还原菜单",
             "本程序检查到" + offer_image + "备份镜像，您是否将它添加到系统启动菜单以便在系统时选择恢复？",
             "offer"),
            ("timeout", timeout, "offer-timeout"),
        ]
    return steps + [("main", "main-window")]


def backup(image, timeout="3", image_exists=False, tag="backup", space_question=False, error=None):
    """`space_question`: the image drive may be too small, and the user goes
    on. `error`: the staging stops with this error ("*" for any text)."""
    steps = [
        ("mode", "backup"),
        ("path", image),
        ("click", "run"),
        ("box", "ok", BACKUP, "您确定要执行" + BACKUP + "吗？", tag + "-question"),
    ]
    if image_exists:
        steps.append(("box", "yes", "文件重复", "发现重复文件，是否覆盖此文件？", tag + "-duplicate"))
    if space_question:
        drive = image[:2]
        steps.append(("box", "yes", "磁盘空间可能不够",
                      "镜像所在的" + drive + "盘可用空间约* MB，而系统盘C:已用约* MB（不计pagefile.sys和"
                      "hiberfil.sys）。压缩后的镜像可能放不下；空间不够时，重启后的备份会失败，启动菜单的"
                      "“还原系统”也不会得到新镜像。\n\n是否仍然继续备份？", tag + "-space"))
    steps.append(("timeout", timeout, tag + "-timeout"))
    if error:
        return steps + [("box", "ok", "暂存失败", BACKUP + "没有完成暂存：" + error, tag + "-stopped")]
    return steps + finish(BACKUP, tag)


def pending_at_start(entry, offer_image=None):
    """The program starts with an operation pending: the undo button shows;
    with `offer_image` the restore-menu offer comes first and is declined."""
    steps = []
    if offer_image:
        steps.append(("box", "cancel", "添加启动还原菜单",
                      "本程序检查到" + offer_image + "备份镜像，您是否将它添加到系统启动菜单以便在系统时选择恢复？",
                      "offer"))
    return steps + [("main", "main-window"),
                    ("cansle", "撤消备份(&U)" if entry == BACKUP else "撤消还原(&U)", "pending-at-start")]


def failed_backup_at_start(image, earlier_image=None, overwritten=False):
    """The program's start after a staged backup whose imaging tool failed,
    as the record the boot-time side left says: the warning names the
    image, the likely causes, and what the restore menu restores now (the
    boot-time side has already put it back)."""
    text = ("最近一次暂存的系统备份没有完成：镜像工具在把系统备份到" + image + "时报告失败。"
            "可能的原因：镜像所在的磁盘空间不足（最常见），磁盘出错，或镜像文件无法写入。\n\n")
    if earlier_image:
        text += "启动菜单的“还原系统”仍然还原之前的镜像" + earlier_image + "。"
    elif overwritten:
        text += (image + "已被这次没有完成的备份改写，不能再用来还原，启动菜单的“还原系统”已删除，"
                 "下次启动时将直接进入Windows。")
    else:
        text += "启动菜单中没有“还原系统”，下次启动时将直接进入Windows。"
    text += "\n\n请腾出镜像所在磁盘的空间或另选位置，重新备份系统。"
    return [("box", "ok", "备份没有成功", text, "backup-failed")]


def menu_restore_failed_at_start(image):
    """The program's start after a restore from the restore menu that the
    imaging tool did not complete."""
    return [("box", "ok", "还原没有成功",
             "上次从启动菜单的“还原系统”还原系统没有完成：镜像工具从" + image + "还原时报告失败。"
             "可能的原因：镜像文件损坏或无法读取，或镜像所在的磁盘出错。\n\n"
             "启动菜单的“还原系统”仍然还原这个镜像，请先检查它，或重新备份系统。", "menu-restore-failed")]


def backup_refused(image, caption, text, tag="backup-refused"):
    """A backup the run refuses with its own message, before anything is
    written."""
    return [
        ("mode", "backup"),
        ("path", image),
        ("click", "run"),
        ("box", "ok", caption, text, tag),
    ]


def restore_from_fixed_drive(image, tag="restore"):
    return [
        ("mode", "restore"),
        ("path", image),
        ("click", "run"),
        ("box", "ok", RESTORE, "您确定要执行" + RESTORE + "吗？", tag + "-question"),
    ] + finish(RESTORE, tag)


def restore_from_cdrom(image, copy_to, tag="restore-cd"):
    drive = image[:2]
    return [
        ("mode", "restore"),
        ("path", image),
        ("click", "run"),
        ("box", "ok", drive + " 是光盘驱动器", "提示： " + drive + "为光盘驱动器，是否将镜像文件拷贝到磁盘？",
         tag + "-copy-question"),
        ("save", copy_to, tag + "-save-dialog"),
    ] + finish(RESTORE, tag)


def finish(operation, tag):
    """The last question of a staging, answered Cancel, and the main window
    with the undo button."""
    return [
        ("restart", "cancel", operation, "处理完成！您是否现在重启计算机进行" + operation + "？", tag + "-done"),
        ("cansle", "撤消备份(&U)" if operation == BACKUP else "撤消还原(&U)", tag + "-staged"),
    ]


def undo(entry, full):
    steps = [
        ("click", "cansle"),
        ("box", "ok", "撤消操作", "您确定要撤消“ " + entry + "”操作吗？", "undo-question"),
    ]
    if full:
        steps.append(("box", "ok", "撤消完成", "撤消“" + entry + "”操作完成", "undo-done"))
    return steps


def closing():
    return [("click", "esc"), ("exit",)]
