"""What one run of the run command showed, step by step, kept for its page:
each step's title, the plain sentence that tells it, the lines printed under
it, its pictures with what each shows, and its logs.
Files are kept by their path relative to the run's folder, so the page can
link them without a server. Saved as RUN_DIR/run.json.
"""

import json
import os

RECORD_FILE = "run.json"


class RunRecord:
    def __init__(self, directory, title, command):
        self.directory = os.path.abspath(directory)
        self.title = title
        self.command = command
        self.steps = []
        self.outcome = "did not finish"

    def step(self, title):
        self.steps.append({"title": title, "story": "", "lines": [], "pictures": [], "logs": []})

    def story(self, sentence):
        """What the person sees and decides in this step, in one sentence."""
        self._current()["story"] = sentence

    def _current(self):
        if not self.steps:
            self.step(self.title)
        return self.steps[-1]

    def line(self, text):
        self._current()["lines"].append(text)

    def _relative(self, path):
        return os.path.relpath(os.path.abspath(path), self.directory).replace(os.sep, "/")

    def picture(self, path, caption=""):
        self._current()["pictures"].append({"file": self._relative(path), "caption": caption})

    def log(self, path):
        self._current()["logs"].append(self._relative(path))

    def finish(self, outcome):
        self.outcome = outcome
        self.save()

    def save(self):
        os.makedirs(self.directory, exist_ok=True)
        with open(os.path.join(self.directory, RECORD_FILE), "w", encoding="utf-8") as f:
            json.dump({"title": self.title, "command": self.command, "outcome": self.outcome,
                       "steps": self.steps}, f, ensure_ascii=False, indent=1)


def load(directory):
    with open(os.path.join(directory, RECORD_FILE), encoding="utf-8") as f:
        return json.load(f)
