#!/usr/bin/env python3
"""Writes the boot image's start-up scripts into scripts/.

DOS reads these files as code page 936 (GBK) text with CR LF line ends, and
the Chinese display system shows the GBK texts on screen. They are written
from here rather than edited by hand so that the indentation of the screen
texts is counted, not eyeballed, and so that no editor can slip UTF-8 or LF
into them. The written bytes are committed; a test regenerates them and
compares.

    python3 make_scripts.py [output-dir]     (default: scripts/ beside this file)
"""
import os
import sys

# The maker's support notice; the welcome screen and the restore menu show
# the same line.
SUPPORT = "☆技术支持：www.corvanta.com☆"
RULE = "=" * 61


def echo(indent, text):
    # COMMAND.COM drops the one blank after "echo" and prints the rest, so
    # leading spaces past the first are the text's indentation.
    return "echo " + " " * indent + text


BLANK = "echo."

CONFIG_SYS = [
    "device=himem.sys /testmem:off",
    "device=umbpci.sys",
]

# The DPMI host and the file-system driver: loaded at the start, and again
# after the imaging tool, which runs without them.
LOAD_DRIVER = [
    "hdpmi32>nul",
    "ndos -lfn -mountall -cp:936>nul",
]

AUTOEXEC_BAT = [
    "@echo off",
    "cls",
    "smartdrv>nul",
    "set DIRCMD=/O:N",
    "xmsdsk 4096 z: /y>nul",
    "copy command.com z:\\>nul",
    "path=a:\\;z:\\",
    "set comspec=z:\\command.com",
    "set hdpmi=16384",
    *LOAD_DRIVER,
    "copy attrib.com z:\\>nul",
    "copy restart.com z:\\>nul",
    "copy xmsman.exe z:\\>nul",
    "z:",
    "call runghost.bat",
]

WELCOME = [
    BLANK,
    echo(21, "欢迎使用 Pellucor v2.0"),
    BLANK,
    echo(7, RULE),
    BLANK,
    echo(27, "正在启动，请稍候..."),
    BLANK,
    echo(7, RULE),
    echo(8, SUPPORT),
    echo(7, RULE),
    BLANK,
]

LETTERS = "(c d e f g h i j k l m n o p q r s t u v w)"

# The system drive: the last letter whose \\ghost holds the imaging tool, or,
# when \\ghost or the tool is gone, the last whose root holds the loaders
# that started this very boot (they must be there, or DOS would not run).
# The loaders' rule runs first, so the tool's, where it finds a drive, wins.
# Each sets the variable `var` to the letter it finds.
def find_by_loaders(var):
    return "for %%c in " + LETTERS + " do if exist %%c:\\Avldr.bin if exist %%c:\\ghost.img set " + var + "=%%c"


def find_by_tool(var):
    return "for %%c in " + LETTERS + " do if exist %%c:\\ghost\\ghost.exe set " + var + "=%%c"


# A failed backup's fallbacks, deleted from the drive both on the pending
# path (the RAM disk keeps the copies that are read) and on the lost path
# (nothing is left that reads as a pending operation).
DROP_FALLBACKS = [
    "del %drv%:\\ghost\\boot.err >nul",
    "del %drv%:\\ghost\\restore.err >nul",
]

# What the menu's last words say when a staged file is missing: the
# operation does not run, boot.ini goes back to what it was before the
# staging, and the next start is Windows.
LOST_TEXT = [
    echo(7, "找不到暂存的文件，本次操作无法执行。"),
    echo(7, "启动菜单已恢复原样，即将重新启动进入 Windows。"),
]

# Which path runs is decided by \\ghost\\restore.bat and \\ghost\\boot.bak,
# once every file the path needs is known to be there: a staged file that
# is missing would otherwise send the start down a path that cannot finish
# (the menu of an image not yet made, a ghost.bat that is not found) and
# leave boot.ini starting the loaders again, at every start.
# The restore-menu lines sit between "res" and "check": gr.bat never returns
# (it restarts the machine), so nothing falls through into "check".
RUNGHOST_BAT = [
    "@echo off",
    "cls",
    "tw /np /nm /nw >nul",
    *WELCOME,
    find_by_loaders("drv"),
    find_by_tool("drv"),
    "attrib %drv%:\\*.* -r -s -h >nul",
    "copy %drv%:\\ghost\\*.* z:\\ >nul",
    "set bak=%drv%:\\ghost\\boot.bak",
    "if not exist %drv%:\\ghost\\ghost.exe goto lost",
    # A pending operation over the restore menu without its boot.bak would
    # run the menu instead.
    "if exist %drv%:\\ghost\\ghost.bat if not exist %bak% if exist %drv%:\\ghost\\restore.bat goto lost",
    "if exist %drv%:\\ghost\\boot.chk if not exist %bak% if exist %drv%:\\ghost\\restore.bat goto lost",
    # Nothing to run, but boot.ini would take the new restore menu.
    "if exist %bak% if not exist %drv%:\\ghost\\ghost.bat goto lost",
    "if exist %drv%:\\ghost\\boot.chk if not exist %drv%:\\ghost\\ghost.bat goto lost",
    # A backup without its Restore.bat would take the one-time path and
    # delete the loaders its restore entry starts.
    "if exist %drv%:\\ghost\\boot.err if not exist %drv%:\\ghost\\restore.bat goto lost",
    "if exist %drv%:\\ghost\\restore.bat goto res >nul",
    # Put the saved boot.ini back while the drive is still reachable (an NTFS
    # drive loses its letter at "xmsman -c"): boot.ini still starts the
    # loaders at once, and a restore that fails would otherwise leave a
    # machine that stops in the NT loader or loops. boot.chk goes back, and
    # boot.bak over it where a restore saved one; neither is left behind to
    # make Windows think an operation is still pending.
    "Move %drv%:\\ghost\\boot.chk %drv%:\\boot.ini >nul",
    "if exist %bak% Move %bak% %drv%:\\boot.ini >nul",
    "del %drv%:\\bootprev.ini >nul",
    "xmsman -c >nul",
    "call clean.bat >nul",
    "attrib %drv%:\\*.* +r +s +h>nul",
    "call ghost.bat >nul",
    "call record.bat >nul",
    "restart.com",
    ":res",
    "if exist %bak% goto check",
    "xmsman -c >nul",
    "attrib %drv%:\\*.* +r +s +h>nul",
    "call gr.bat >nul",
    ":check",
    "Move %bak% %drv%:\\boot.ini >nul",
    "del %drv%:\\ghost\\ghost.bat >nul",
    "del %drv%:\\ghost\\boot.chk >nul",
    "del %drv%:\\bootprev.ini >nul",
    # A failed backup's fallbacks are read from the RAM disk's copies: gone
    # from the drive before the dump, no image holds them.
    *DROP_FALLBACKS,
    "attrib %drv%:\\*.* +r +s +h>nul",
    "xmsman -c >nul",
    "call ghost.bat >nul",
    "call record.bat >nul",
    "restart.com",
    # boot.ini as it was before the staging, from \\ghost or, when \\ghost
    # is gone, from the copy the staging left in the root; the restore menu
    # of before, or none; nothing left that reads as a pending operation.
    ":lost",
    *LOST_TEXT,
    "if exist %drv%:\\ghost\\boot.chk Move %drv%:\\ghost\\boot.chk %drv%:\\boot.ini >nul",
    "if exist %drv%:\\bootprev.ini Move %drv%:\\bootprev.ini %drv%:\\boot.ini >nul",
    "if exist %drv%:\\ghost\\restore.chk copy %drv%:\\ghost\\restore.chk %drv%:\\ghost\\restore.bat >nul",
    "if not exist %drv%:\\ghost\\restore.chk del %drv%:\\ghost\\restore.bat >nul",
    "del %drv%:\\ghost\\ghost.bat >nul",
    "del %bak% >nul",
    *DROP_FALLBACKS,
    "attrib %drv%:\\*.* +r +s +h>nul",
    "restart.com",
]

# After the imaging tool has returned: only this side knows whether it
# completed, so it decides the restore menu and leaves a record for the
# program. ghost.bat and Restore.bat set pgid (the staging's id), pgop
# (backup, restore or menu) and, when the tool fails, pgerr. The tool ran
# without the file-system driver, and the DPMI host went with it: both are
# loaded again, as at the start, and the system drive found again.
# A backup that failed puts back what the restore menu restored before the
# staging: the boot.ini and Restore.bat the staging left as boot.err and
# restore.err (no restore.err: no menu), from the RAM disk: the pending
# path removed them from the drive before the dump. The record is written
# after the dump, so no image holds the record of its own making.
RECORD_BAT = [
    *LOAD_DRIVER,
    "set pgdrv=",
    find_by_loaders("pgdrv"),
    find_by_tool("pgdrv"),
    'if not "%pgdrv%"=="" set drv=%pgdrv%',
    "set pgdrv=",
    'if "%pgerr%"=="" set pgerr=0',
    'if not "%pgop%"=="backup" goto write',
    'if not "%pgerr%"=="1" goto write',
    "if not exist z:\\boot.err goto write",
    "attrib -r -s -h %drv%:\\boot.ini >nul",
    "copy z:\\boot.err %drv%:\\boot.ini >nul",
    "if exist z:\\restore.err copy z:\\restore.err %drv%:\\ghost\\restore.bat >nul",
    "if not exist z:\\restore.err del %drv%:\\ghost\\restore.bat >nul",
    "attrib +r +s +h %drv%:\\boot.ini >nul",
    ":write",
    # A record the program has not read yet was locked with the root's files.
    "attrib -r -s -h %drv%:\\pellucor.ini >nul",
    "echo [result]>%drv%:\\pellucor.ini",
    "echo id=%pgid%>>%drv%:\\pellucor.ini",
    "echo operation=%pgop%>>%drv%:\\pellucor.ini",
    "echo failed=%pgerr%>>%drv%:\\pellucor.ini",
]

CLEAN_BAT = [
    "Move %bak% %drv%:\\boot.ini >nul",
    "del %drv%:\\Avldr.bin >nul",
    "del %drv%:\\Avlgo.sys >nul",
    "del %drv%:\\ghost.img >nul",
    "attrib +r +s +h %drv%:\\*.* >nul",
    "deltree /y %drv%:\\ghost >nul",
]

# The menu tool reads the box from this file, from the label "menu" to "::".
# It lies after the last command: Restart.com never returns, so the batch
# interpreter never reaches it.
MENU_BOX = [
    ':menu " Pellucor v2.0 " [x]',
    "",
    "",
    " " * 7 + '注意: 一旦执行"还原"系统, C盘数据将全部被覆盖!',
    " " * 3,
    " " * 7 + '提示: 按"R"键开始还原系统,按"Esc"键重启计算机.',
    "",
    " " * 13 + "[ 还原(&R) ]" + " " * 11 + "[ 重启(&C) ] ",
    "",
    " " * 19 + "#? 秒后自动进行还原系统 ",
    "",
    RULE,
    " " + SUPPORT,
    RULE,
    "::",
]

# Button 1 (or the countdown) restores; button 2, Esc, the close mark, a
# right click outside the box and any error of the tool (exit code 255)
# restart. A restore that returns also ends in the restart.
GR_BAT = [
    "A:",
    "call mouse.bat",
    "cls",
    "call w.bat box (+white on red) @GR.BAT:menu #1,15",
    "cls",
    "if errorlevel 100 goto reboot",
    'if "%?%"=="2" goto reboot',
    'if "%?%"=="1" call Restore.bat',
    # The tool restarts the machine when the restore is done; back here, it
    # did not complete it.
    'if "%?%"=="1" call record.bat',
    ":reboot",
    "Restart.com",
    *MENU_BOX,
]

MOUSE_BAT = [
    "ctmouse >nul",
    "cls",
]

# The menu tool keeps the first line and rewrites the rest at every use.
W_BAT = [
    "WBAT $W %1 %2 %3 %4 %5 %6 %7 %8 %9",
    "set WBAT=R",
    "set ?=1",
]

# Only the keys the restore menu relies on; the tool's defaults cover the rest.
WBAT_INI = [
    "[general]",
    "ELvar=1",
    "rightESC=1",
    "ErrorPause=1",
    "ESCinput=0",
    "KeybFlush=0",
    "BoxFrame=" + " " * 9,
    "[color]",
    "BoxTitle=blue on +white",
    "Button=black on white",
    "Bar=blue on +white",
    "HotKey=red",
    "Shadow=black",
]

SCRIPTS = {
    "CONFIG.SYS": CONFIG_SYS,
    "AUTOEXEC.BAT": AUTOEXEC_BAT,
    "RUNGHOST.BAT": RUNGHOST_BAT,
    "CLEAN.BAT": CLEAN_BAT,
    "RECORD.BAT": RECORD_BAT,
    "GR.BAT": GR_BAT,
    "MOUSE.BAT": MOUSE_BAT,
    "W.BAT": W_BAT,
    "WBAT.INI": WBAT_INI,
}


def dos_text(lines):
    return "".join(line + "\r\n" for line in lines).encode("gbk")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "scripts")
    os.makedirs(out, exist_ok=True)
    for name, lines in SCRIPTS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(dos_text(lines))


if __name__ == "__main__":
    main()
