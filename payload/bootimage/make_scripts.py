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
    "hdpmi32>nul",
    "ndos -lfn -mountall -cp:936>nul",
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

# Which path runs is decided by \ghost\restore.bat and \ghost\boot.bak alone.
# The restore-menu lines sit between "res" and "check": gr.bat never returns
# (it restarts the machine), so nothing falls through into "check".
RUNGHOST_BAT = [
    "@echo off",
    "cls",
    "tw /np /nm /nw >nul",
    *WELCOME,
    "for %%c in (c d e f g h i j k l m n o p q r s t u v w) do if exist %%c:\\ghost\\ghost.exe set drv=%%c",
    "attrib %drv%:\\*.* -r -s -h >nul",
    "copy %drv%:\\ghost\\*.* z:\\ >nul",
    "set bak=%drv%:\\ghost\\boot.bak",
    "if exist %drv%:\\ghost\\restore.bat goto res >nul",
    # Put the saved boot.ini back while the drive is still reachable (an NTFS
    # drive loses its letter at "xmsman -c"): boot.ini still starts the
    # loaders at once, and a restore that fails would otherwise leave a
    # machine that stops in the NT loader or loops. boot.chk goes back, and
    # boot.bak over it where a restore saved one; neither is left behind to
    # make Windows think an operation is still pending.
    "Move %drv%:\\ghost\\boot.chk %drv%:\\boot.ini >nul",
    "if exist %bak% Move %bak% %drv%:\\boot.ini >nul",
    "xmsman -c >nul",
    "call clean.bat >nul",
    "attrib %drv%:\\*.* +r +s +h>nul",
    "call ghost.bat >nul",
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
    "attrib %drv%:\\*.* +r +s +h>nul",
    "xmsman -c >nul",
    "call ghost.bat >nul",
    "restart.com",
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
