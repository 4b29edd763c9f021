"""Pictures of the DOS screens a simulated start showed, from its trace.

The trace (pellucor-sim boot) prints each line the screen shows as
"    | text" and each command as "    > [FILE] command"; the restore menu's box
shows as "+-- "title" [x]", "| line" ... "+--". A screen is what was shown
between two clears (CLS, the NT loader leaving its menu, the imaging tool
taking over) or up to the end of a start. Each is drawn as an 80x25 text
screen of 8x16 cells, grey on black: a line longer than 80 columns goes on
in the next row and the screen scrolls past row 25, as DOS does; a
double-byte character takes two cells. The NT loader's menu shows its
highlight where the user left it; the menu's box is white on red as the menu
tool draws it, its close mark "[x]" at the right of the title line.
"""

import re
import subprocess
import unicodedata

COLUMNS, ROWS, CELL_W, CELL_H = 80, 25, 8, 16
# GNU Unifont (fonts-unifont) is a text-mode face: every character of the
# Basic Multilingual Plane in one 8x16 cell or, for a wide one such as a
# Chinese character, in two. Drawn at 16 pixels it fills the cells exactly,
# as the Chinese display system's screen does.
FONT_FAMILY = "Unifont"
FONT_FILE = "/usr/share/fonts/opentype/unifont/unifont.otf"
FONT_PIXELS = 16
BASELINE = 14  # pixels from a cell's top to the face's baseline
GREY, BLACK, WHITE, RED = "#c0c0c0", "#000000", "#ffffff", "#a00000"

SCREEN_LINE = re.compile(r"^    \| (.*)$")
CLEAR = re.compile(r"^    > (\[[^\]]*\] )?cls\s*$", re.I)
# The loaders start on a screen of their own once the boot menu is left.
LOADER_STARTS = re.compile(r"^  NT loader: starts ")
CHOICE = re.compile(r"^  NT loader: the user chooses entry (\d+)")
START = re.compile(r"^=== Start (\d+) ===$")
# The imaging tool takes the whole screen when it starts.
GHOST_BANNER = "Symantec Ghost"
MENU_ENTRY = re.compile(r"^(  > |    )(\d+)\. ")
HIGHLIGHT_MARK = "  > "
COUNTDOWN = "Seconds until highlighted choice"
CLOSE_MARK = "[x]"


class Screen:
    def __init__(self, start):
        self.start = start
        self.lines = []        # plain lines, top to bottom
        self.box = None        # (title, lines) of a menu box
        self.close_mark = False  # the box's title line has the close mark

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

    def choose_entry(self, number):
        """The user moved the NT loader's highlight to entry `number`: the
        mark moves there, and the countdown, which a key stops, is gone."""
        entries = [i for i, l in enumerate(self.lines) if MENU_ENTRY.match(l)]
        if not any(MENU_ENTRY.match(self.lines[i]).group(2) == str(number) for i in entries):
            return
        for i in entries:
            rest = self.lines[i][len(HIGHLIGHT_MARK):]
            chosen = MENU_ENTRY.match(self.lines[i]).group(2) == str(number)
            self.lines[i] = (HIGHLIGHT_MARK if chosen else " " * len(HIGHLIGHT_MARK)) + rest
        self.lines = [l for l in self.lines if not l.startswith(COUNTDOWN)]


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
        chosen = CHOICE.match(line)
        if chosen:
            current.choose_entry(int(chosen.group(1)))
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
            current.close_mark = text.rstrip().endswith(CLOSE_MARK)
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


def char_width(char):
    """Cells a character takes: the DOS screen shows code page 936 bytes,
    one a cell, so a double-byte character (Chinese, and also the curly
    quotes and the star of the menu's texts) takes two."""
    try:
        return len(char.encode("gbk"))
    except UnicodeEncodeError:
        return 2 if unicodedata.east_asian_width(char) in ("W", "F") else 1


def width_in_cells(text):
    return sum(char_width(c) for c in text)


def wrapped(text):
    """The rows a line takes on an 80-column screen: each a list of
    (column, character). A double-byte character that would straddle the
    last column starts the next row."""
    rows, row, column = [], [], 0
    for char in text:
        width = char_width(char)
        if column + width > COLUMNS:
            rows.append(row)
            row, column = [], 0
        row.append((column, char))
        column += width
    rows.append(row)
    return rows


def screen_rows(screen):
    """What the 25 rows show: (cells, highlighted) for each row of the
    screen's lines, wrapped, with the top rows scrolled away as DOS scrolls
    a full screen. The NT loader's mark becomes its highlight bar."""
    rows = []
    for line in screen.lines:
        highlighted = bool(MENU_ENTRY.match(line)) and line.startswith(HIGHLIGHT_MARK)
        if highlighted:
            line = " " * len(HIGHLIGHT_MARK) + line[len(HIGHLIGHT_MARK):]
        rows += [(cells, highlighted) for cells in wrapped(line)]
    return rows[-ROWS:]


def annotate(args, column, row, char):
    if char == " ":
        return
    x, y = column * CELL_W, row * CELL_H + BASELINE
    if char_width(char) == 2 and unicodedata.east_asian_width(char) not in ("W", "F"):
        # A double-byte character whose face in the font is narrow (the
        # star, the curly quotes): the display system draws it across its
        # two cells, so it is stretched to them.
        args += ["-draw", "affine 2,0,0,1,%d,%d text 0,0 '%s'" % (x, y, char)]
        return
    if char in "\\@":
        char = "\\" + char
    elif char == "%":
        char = "%%"
    args += ["-annotate", "+%d+%d" % (x, y), char]


def fill_cells(args, colour, left, top, right, bottom):
    """Paints the cells from (left, top) to (right, bottom), inclusive."""
    args += ["-fill", colour, "-draw", "rectangle %d,%d %d,%d" % (
        left * CELL_W, top * CELL_H, (right + 1) * CELL_W - 1, (bottom + 1) * CELL_H - 1)]


def font_file():
    """The font's file: ImageMagick's own names for fonts depend on its
    configuration and the locale, a file does not."""
    found = subprocess.run(["fc-match", "-f", "%{file}", FONT_FAMILY], stdout=subprocess.PIPE, check=False)
    path = found.stdout.decode()
    return path if "unifont" in path.lower() else FONT_FILE


def render(screen, png):
    """Draws the screen into `png` with ImageMagick."""
    args = ["convert", "-size", "%dx%d" % (COLUMNS * CELL_W, ROWS * CELL_H), "xc:black",
            "-font", font_file(), "-pointsize", str(FONT_PIXELS)]
    for row, (cells, highlighted) in enumerate(screen_rows(screen)):
        if highlighted and cells:
            # NTLDR's highlight: the entry in black on grey.
            first, last = cells[0][0], cells[-1][0] + char_width(cells[-1][1]) - 1
            fill_cells(args, GREY, first - 1, row, last + 1, row)
        args += ["-fill", BLACK if highlighted else GREY]
        for column, char in cells:
            annotate(args, column, row, char)
    if screen.box:
        draw_box(args, screen)
    args.append(png)
    subprocess.run(args, check=True)


def draw_box(args, screen):
    title, lines = screen.box
    inner = max([width_in_cells(l) for l in lines] + [width_in_cells(title) + 2 * len(CLOSE_MARK)])
    width, height = inner + 4, len(lines) + 2
    left, top = (COLUMNS - width) // 2, max(0, (ROWS - height) // 2)
    right, bottom = left + width - 1, top + height - 1
    fill_cells(args, RED, left, top, right, bottom)
    fill_cells(args, WHITE, left, top, right, top)
    args += ["-fill", RED]
    title_column = left + (width - width_in_cells(title)) // 2
    for column, char in wrapped(title)[0]:
        annotate(args, title_column + column, top, char)
    if screen.close_mark:
        for offset, char in enumerate(CLOSE_MARK):
            annotate(args, right - len(CLOSE_MARK) + offset, top, char)
    args += ["-fill", WHITE]
    for row, text in enumerate(lines):
        for column, char in wrapped(text)[0]:
            annotate(args, left + 2 + column, top + 1 + row, char)


def save_screens(trace, directory, prefix):
    """Draws every screen of the trace; returns the PNG files written."""
    written = []
    for number, screen in enumerate(screens_of(trace), 1):
        png = "%s/%s-start%d-%02d-%s.png" % (directory, prefix, screen.start, number, screen.name())
        render(screen, png)
        written.append(png)
    return written
