"""Pictures of the DOS screens a simulated start showed, from its trace.

The trace (pellucor-sim boot) prints each line the screen shows as
"    | text" and each command as "    > [FILE] command"; the restore menu's box
shows as "+-- "title"", "| line" ... "+--". A screen is what was shown
between two clears (CLS, the NT loader leaving its menu, the imaging tool
taking over) or up to the end of a start. Each is drawn as an
80x25 text screen (8x16 cells, a Chinese character in two), grey on black,
the menu's box white on red as the menu tool draws it.
"""

import re
import subprocess
import unicodedata

COLUMNS, ROWS, CELL_W, CELL_H = 80, 25, 8, 16
FONT_FAMILY = "WenQuanYi Micro Hei"  # fonts-wqy-microhei
SCREEN_LINE = re.compile(r"^    \| (.*)$")
CLEAR = re.compile(r"^    > (\[[^\]]*\] )?cls\s*$", re.I)
# The loaders start on a screen of their own once the boot menu is left.
LOADER_STARTS = re.compile(r"^  NT loader: starts ")
START = re.compile(r"^=== Start (\d+) ===$")
# The imaging tool takes the whole screen when it starts.
GHOST_BANNER = "Symantec Ghost"


class Screen:
    def __init__(self, start):
        self.start = start
        self.lines = []      # plain lines, top to bottom
        self.box = None      # (title, lines) of a menu box

    def empty(self):
        return not any(l.strip() for l in self.lines) and not self.box

    def name(self):
        if self.box:
            return "restore-menu"
        text = " ".join(self.lines)
        for marker, name in (("欢迎", "welcome"), (GHOST_BANNER, "imaging-tool"),
                             ("select the operating system", "boot-menu"), ("MEMDISK", "boot-loaders")):
            if marker in text:
                return name
        return "screen"


def screens_of(trace):
    """The screens of a trace, in order."""
    result = []
    current = None
    in_box = False
    for line in trace.splitlines():
        started = START.match(line)
        if started:
            if current and not current.empty():
                result.append(current)
            current = Screen(int(started.group(1)))
            in_box = False
            continue
        if current is None:
            continue
        if CLEAR.match(line) or LOADER_STARTS.match(line):
            if not current.empty():
                result.append(current)
            current = Screen(current.start)
            continue
        shown = SCREEN_LINE.match(line)
        if not shown:
            continue
        text = shown.group(1)
        if text.startswith(GHOST_BANNER) and not current.empty():
            result.append(current)
            current = Screen(current.start)
        if text.startswith('+-- "'):
            current.box = (text[5:text.rfind('"')], [])
            in_box = True
        elif in_box and text == "+--":
            in_box = False
        elif in_box and text.startswith("| "):
            current.box[1].append(text[2:])
        elif in_box and text == "|":
            current.box[1].append("")
        else:
            current.lines.append(text)
    if current and not current.empty():
        result.append(current)
    return result


def cells(text):
    """(column offset, character) for each visible character of a line."""
    column = 0
    for char in text:
        width = 2 if unicodedata.east_asian_width(char) in ("W", "F") else 1
        if char != " ":
            yield column, char
        column += width


def width_in_cells(text):
    return sum(2 if unicodedata.east_asian_width(c) in ("W", "F") else 1 for c in text)


def annotate(args, column, row, char):
    if char in "%\\@":
        char = "\\" + char if char != "%" else "%%"
    args += ["-annotate", "+%d+%d" % (column * CELL_W, row * CELL_H + 13), char]


def font_file():
    """The font's file: ImageMagick's own names for fonts depend on its
    configuration and the locale, a file does not."""
    found = subprocess.run(["fc-match", "-f", "%{file}", FONT_FAMILY], stdout=subprocess.PIPE, check=False)
    return found.stdout.decode() or "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def render(screen, png):
    """Draws the screen into `png` with ImageMagick."""
    args = ["convert", "-size", "%dx%d" % (COLUMNS * CELL_W, ROWS * CELL_H), "xc:black",
            "-font", font_file(), "-pointsize", "14", "-fill", "#c0c0c0"]
    for row, text in enumerate(screen.lines[:ROWS]):
        for column, char in cells(text):
            annotate(args, column, row, char)
    if screen.box:
        title, lines = screen.box
        inner = max([width_in_cells(l) for l in lines] + [width_in_cells(title) + 4])
        width, height = inner + 4, len(lines) + 2
        left, top = (COLUMNS - width) // 2, max(0, (ROWS - height) // 2)
        args += ["-fill", "#a00000", "-draw", "rectangle %d,%d %d,%d" % (
            left * CELL_W, top * CELL_H, (left + width) * CELL_W - 1, (top + height) * CELL_H - 1)]
        args += ["-fill", "#ffffff", "-draw", "rectangle %d,%d %d,%d" % (
            left * CELL_W, top * CELL_H, (left + width) * CELL_W - 1, top * CELL_H + CELL_H - 1)]
        args += ["-fill", "#a00000"]
        title_column = left + (width - width_in_cells(title)) // 2
        for column, char in cells(title):
            annotate(args, title_column + column, top, char)
        args += ["-fill", "#ffffff"]
        for row, text in enumerate(lines):
            for column, char in cells(text):
                annotate(args, left + 2 + column, top + 1 + row, char)
    args.append(png)
    subprocess.run(args, check=True)


def save_screens(trace, directory, prefix):
    """Draws every screen of the trace; returns the PNG files written."""
    written = []
    for number, screen in enumerate(screens_of(trace), 1):
        png = "%s/%s-start%d-%02d-%s.png" % (directory, prefix, screen.start, number, screen.name())
        render(screen, png)
        written.append(png)
    return written
