"""The run command's pages: one HTML page for each run (the whole loop in
build/demo/index.html, each scenario in build/demo/scenario-NAME/index.html),
each step in order as a storyboard: a sentence of what happens beside its
pictures, each with a caption of what it shows, and what the run printed
folded under it with links to the full traces; the names the traces use
are explained once at the top; every page lists all the runs kept. Links are relative, so the
pages open from the disk in any browser.

  demo_page.py DEMO_DIR            writes the pages again, then checks them
"""

import glob
import html
import os
import re
import subprocess
import sys

from run_record import RECORD_FILE, load

PAGE = "index.html"
SCENARIO_PREFIX = "scenario-"
STYLE = """
body { font-family: sans-serif; margin: 2em auto; max-width: 72em; color: #222; line-height: 1.4; }
nav { font-size: 0.9em; margin-bottom: 1em; }
nav a, nav b { margin-right: 1em; }
section { border-top: 1px solid #ccc; padding: 0.5em 0 1em; display: grid;
          grid-template-columns: 17em 1fr; column-gap: 1.5em; }
section > h2, section > details { grid-column: 1 / 3; }
section > h2 { font-size: 1.15em; margin: 0.4em 0; }
.story { grid-column: 1; margin: 0; font-size: 1.05em; }
.board { grid-column: 2; display: flex; flex-wrap: wrap; gap: 0.6em; align-items: flex-start; }
figure { margin: 0; max-width: 100%; }
figure img { max-width: 100%; border: 1px solid #888; display: block; }
figure.dos img { border-color: #444; }
figcaption { font-size: 0.85em; max-width: 28em; margin-top: 0.2em; }
details { margin-top: 0.6em; }
summary { cursor: pointer; color: #555; font-size: 0.9em; }
pre { background: #f4f4f4; padding: 0.6em; white-space: pre-wrap; font-size: 0.85em; }
dl.words dt { font-weight: bold; float: left; clear: left; width: 11em; }
dl.words dd { margin-left: 12em; margin-bottom: 0.3em; }
.outcome { font-weight: bold; }
"""

# The names the traces use, explained once at the top of each page.
WORDS = [
    ("NT loader", "Windows XP's own boot loader (NTLDR): it reads boot.ini and shows the boot menu"),
    ("Avldr.bin, Avlgo.sys", "Pellucor's two boot loaders on C: (GRUB 2): the boot menu starts the first, "
                             "which loads the second (the trace calls them first and second stage)"),
    ("MEMDISK", "makes the 1.44 MB boot image ghost.img drive A: and starts DOS from it"),
    ("MS-DOS 7.1", "the DOS on the boot image; in this build the simulated PC plays its programs"),
    ("XMSDSK", "a RAM disk, where the boot-time scripts keep copies of what they need"),
    ("NDOS", "a driver that lets DOS read and write NTFS partitions"),
    ("TW", "a Chinese display system, so that DOS screens show Chinese text"),
    ("XMSMAN", "unloads the NTFS driver before the imaging tool runs"),
    ("WBAT", "the menu tool that draws the restore menu and counts down"),
    ("Ghost", "the imaging tool: it writes the image of C: (a backup) or writes C: back from it (a restore)"),
    ("1:2\\Ghost\\SysBak.gho", "how the imaging tool names a file: disk 1, partition 2, then the path on it"),
    ("-rb", "the imaging tool restarts the PC when it is done"),
    ("boot-time scripts", "the batch files on the boot image (RUNGHOST.BAT and others); ghost.bat holds the "
                          "imaging commands Pellucor staged, Restore.bat those of the restore menu"),
    ("boot.ini, boot.bak, boot.chk", "Windows' boot menu, and the copies Pellucor's staging keeps of it so "
                                     "that the boot-time scripts can put it back"),
]


def run_directories(demo_dir):
    """The runs kept under `demo_dir`, the whole loop first, as
    (name, directory)."""
    runs = []
    if os.path.isfile(os.path.join(demo_dir, RECORD_FILE)):
        runs.append(("the whole loop", demo_dir))
    for record in sorted(glob.glob(os.path.join(demo_dir, SCENARIO_PREFIX + "*", RECORD_FILE))):
        directory = os.path.dirname(record)
        runs.append((os.path.basename(directory)[len(SCENARIO_PREFIX):], directory))
    return runs


def link(from_dir, to_file):
    return html.escape(os.path.relpath(to_file, from_dir).replace(os.sep, "/"), quote=True)


def navigation(demo_dir, here, runs):
    items = []
    for name, directory in runs:
        if os.path.abspath(directory) == os.path.abspath(here):
            items.append("<b>%s</b>" % html.escape(name))
        else:
            items.append('<a href="%s">%s</a>' % (link(here, os.path.join(directory, PAGE)), html.escape(name)))
    if os.path.abspath(here) != os.path.abspath(demo_dir) and not os.path.isfile(os.path.join(demo_dir, RECORD_FILE)):
        items.insert(0, '<a href="%s">all runs</a>' % link(here, os.path.join(demo_dir, PAGE)))
    return "<nav>Runs: %s</nav>" % " ".join(items)


def picture_entry(picture):
    """A picture as the record keeps it: {"file", "caption"}, or the bare
    file name of records written before pictures had captions."""
    if isinstance(picture, str):
        return picture, ""
    return picture["file"], picture.get("caption", "")


def render_figure(picture):
    name, caption = picture_entry(picture)
    href = html.escape(name, quote=True)
    kind = ' class="dos"' if os.path.basename(name).startswith("dos") else ""
    return ('<figure%s><a href="%s"><img src="%s" alt="%s"></a><figcaption>%s</figcaption></figure>'
            % (kind, href, href, html.escape(caption or os.path.basename(name), quote=True),
               html.escape(caption or os.path.basename(name))))


def render_words():
    items = "".join("<dt>%s</dt><dd>%s</dd>" % (html.escape(word), html.escape(meaning)) for word, meaning in WORDS)
    return ("<details><summary>The names in the traces, explained</summary><dl class=\"words\">%s</dl></details>"
            % items)


def render_step(step):
    parts = ["<section><h2>%s</h2>" % html.escape(step["title"])]
    parts.append('<p class="story">%s</p>' % html.escape(step.get("story", "")))
    parts.append('<div class="board">%s</div>' % "".join(render_figure(p) for p in step["pictures"]))
    if step["lines"] or step["logs"]:
        parts.append("<details><summary>What the run printed in this step (%d lines)</summary>" % len(step["lines"]))
        if step["lines"]:
            parts.append("<pre>%s</pre>" % html.escape("\n".join(step["lines"])))
        if step["logs"]:
            parts.append("<p>Full trace: %s</p>" % ", ".join(
                '<a href="%s">%s</a>' % (html.escape(l, quote=True), html.escape(os.path.basename(l)))
                for l in step["logs"]))
        parts.append("</details>")
    parts.append("</section>")
    return "".join(parts)


def render_run(record, nav):
    parts = ["<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8">',
             "<title>%s</title><style>%s</style></head><body>" % (html.escape(record["title"]), STYLE),
             nav, "<h1>%s</h1>" % html.escape(record["title"]),
             "<p><code>%s</code> &mdash; <span class=\"outcome\">%s</span></p>" % (
                 html.escape(record["command"]), html.escape(record["outcome"])),
             "<p>Each step: what happens, in a sentence, beside the pictures of what the screen showed; "
             "what the run printed is folded under it.</p>", render_words()]
    parts += [render_step(step) for step in record["steps"]]
    parts.append("</body></html>")
    return "\n".join(parts) + "\n"


def render_listing(demo_dir, runs):
    items = "".join('<li><a href="%s">%s</a></li>' % (link(demo_dir, os.path.join(d, PAGE)), html.escape(n))
                    for n, d in runs)
    return ("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Pellucor's runs</title>"
            "<style>%s</style></head><body><h1>Pellucor's runs on a simulated PC</h1><ul>%s</ul>"
            "<p>The whole loop: <code>bash scripts/run.sh</code></p></body></html>\n" % (STYLE, items))


def write_pages(demo_dir):
    """Writes the page of every run kept, and demo_dir/index.html; returns
    the pages written."""
    runs = run_directories(demo_dir)
    written = []
    for _, directory in runs:
        page = os.path.join(directory, PAGE)
        with open(page, "w", encoding="utf-8") as f:
            f.write(render_run(load(directory), navigation(demo_dir, directory, runs)))
        written.append(page)
    if not os.path.isfile(os.path.join(demo_dir, RECORD_FILE)):
        page = os.path.join(demo_dir, PAGE)
        os.makedirs(demo_dir, exist_ok=True)
        with open(page, "w", encoding="utf-8") as f:
            f.write(render_listing(demo_dir, runs))
        written.append(page)
    return written


LINKED = re.compile(r'(?:src|href)="([^"]*)"')


def linked_files(page):
    with open(page, encoding="utf-8") as f:
        targets = [html.unescape(target) for target in LINKED.findall(f.read())]
    return list(dict.fromkeys(targets))  # a picture is both shown and linked


def missing_files(page):
    """What the page links that is not there, or is no relative link to a
    file beside it: a page read from the disk finds only those."""
    missing = []
    for target in linked_files(page):
        if re.match(r"^[a-z][a-z0-9+.-]*:|^/", target, re.I):
            missing.append(target + " (not a relative link)")
        elif not os.path.isfile(os.path.join(os.path.dirname(page), target)):
            missing.append(target)
    return missing


def blank_pictures(page):
    """The pictures the page shows that are all one colour (a window read
    from the screen before it was drawn comes out solid black)."""
    blank = []
    with open(page, encoding="utf-8") as f:
        shown = [html.unescape(t) for t in re.findall(r'<img src="([^"]*)"', f.read())]
    for target in dict.fromkeys(shown):
        path = os.path.join(os.path.dirname(page), target)
        if not os.path.isfile(path):
            continue  # missing_files names it
        colours = subprocess.run(["identify", "-format", "%k", path], stdout=subprocess.PIPE, check=False)
        if colours.returncode != 0 or colours.stdout.strip() in (b"", b"1"):
            blank.append(target)
    return blank


def main():
    demo_dir = os.path.abspath(sys.argv[1])
    failed = False
    for page in write_pages(demo_dir):
        for target in missing_files(page):
            print("%s: missing %s" % (page, target))
            failed = True
        for target in blank_pictures(page):
            print("%s: blank picture %s" % (page, target))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
