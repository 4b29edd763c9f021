"""Judges one run of a GoogleTest program from its exit status, its XML
report and its output, and names what failed:
    gtest_verdict.py EXIT_STATUS RESULTS.xml OUTPUT.log
Exits 0 only when the program exited 0 and its report holds at least one
case and no failure."""
import re
import sys
import xml.etree.ElementTree as ElementTree


def report_text(path):
    """The report as text. GoogleTest declares it UTF-8 but copies a failure
    message's bytes as they are, and the programs under test write code
    page 936, which no UTF-8 parser takes."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp936", errors="replace")
    return text.replace('encoding="UTF-8"', "", 1)


def failed_cases(report):
    for case in report.iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            yield f"{case.get('classname')}.{case.get('name')}"


def unfinished_case(output):
    """The case the program had started and not ended when it stopped."""
    running = None
    for line in output.splitlines():
        started = re.match(r"\[ RUN      \] (\S+)", line)
        if started:
            running = started.group(1)
        elif re.match(r"\[ +(OK|FAILED|SKIPPED) +\] ", line):
            running = None
    return running


def verdict(status, results_path, output):
    """Returns the lines to print and whether the run passed."""
    try:
        report = ElementTree.fromstring(report_text(results_path))
    except (OSError, ElementTree.ParseError):
        report = None
    if report is None:
        case = unfinished_case(output)
        where = f" during {case}" if case else ""
        return [f"no test report: the program stopped{where} (exit status {status})"], False
    failed = list(failed_cases(report))
    lines = [f"failed case: {name}" for name in failed]
    if int(report.get("tests", "0")) == 0:
        lines.append("the program ran no test case")
        return lines, False
    if failed:
        return lines, False
    if status != 0:
        lines.append(f"every case passed, but the program exited with status {status}")
        return lines, False
    return lines, True


def main():
    status = int(sys.argv[1])
    with open(sys.argv[3], encoding="utf-8", errors="replace") as log:
        output = log.read()
    lines, passed = verdict(status, sys.argv[2], output)
    for line in lines:
        print(line)
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
