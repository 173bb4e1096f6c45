#!/usr/bin/env python3
"""Mutation run over the engine's own rules.

Makes one-line faults in the engine's sources one at a time (a relational
operator moved across its boundary, a "+ 1" or "- 1" dropped, a condition
negated, a statement that sets a field dropped), builds each incrementally,
runs the tests that can reach it and lists the mutants that no test caught.

    scripts/mutate.py [--count N] [--seed S] [--folders rules world ...]
                      [--slots K] [--build-root DIR] [--confirm] [--list]

Each slot is a checkout of HEAD with its own build under the build root
(build-mutate/ by default), so the working tree is never touched. A mutant
runs first against the test programs of its own folder and the text e2e
cases; with --confirm a survivor is run again against the whole suite. The
report (build-mutate/report.txt) lists every mutant with its file, line,
change and outcome: killed, survived, timeout (counted as caught) or
no-build (the change did not compile; not counted); progress.txt beside it
grows as the run goes.

Run by hand; it takes a few seconds per mutant per slot after the first
build. Needs git, cmake and ccache if present.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["rules", "world", "script", "ui"]
# The headless cases that play key scripts on the host, and the long runs
# among them that a mutant's first check leaves to --confirm.
E2E_CASES = r"^e2e\."
E2E_SLOW = r"wine|window|kill_sweep|save_load_diff|two_engines|sweep"

# Binary relational operators as the sources write them: spaced on both sides,
# so template brackets, shifts and arrows never match.
REL = re.compile(r"(?<=[\w\)\]]) (<=|>=|<|>) (?=[\w\(\-!])")
REL_SWAP = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
PLUS_MINUS_ONE = re.compile(r" ([+-]) 1(?![\w.'])")
IF_COND = re.compile(r"\bif \(")
# A whole-line statement storing into a field: a member (a.b, a->b, m_, an
# element of one) on the left of a plain or compound assignment.
FIELD_SET = re.compile(r"^(\s*)((?:[A-Za-z_]\w*(?:\[[^\]]*\])?(?:\.|->))+[A-Za-z_]\w*(?:\[[^\]]*\])?"
                       r"|[A-Za-z_]\w*(?:\[[^\]]*\])?)\s*(=|\+=|-=|\|=|&=)\s*[^=].*;\s*$")


def strip_strings_and_comments(line):
    """The line with string and char literals blanked and a // comment cut,
    so that operators inside them are never mutated."""
    out = []
    i, n = 0, len(line)
    while i < n:
        c = line[i]
        if c == "/" and i + 1 < n and line[i + 1] == "/":
            break
        if c in "\"'":
            q = c
            out.append(c)
            i += 1
            while i < n and line[i] != q:
                if line[i] == "\\" and i + 1 < n:
                    out.append("  ")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            if i < n:
                out.append(q)
                i += 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def matching_paren(text, open_at):
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def mutants_of_line(path, number, line, previous):
    """Every mutant of one source line: (path, line number, kind, new line)."""
    code = strip_strings_and_comments(line)
    stripped = code.strip()
    if not stripped or stripped.startswith("#") or stripped.startswith("*") or stripped.startswith("/*"):
        return []
    found = []
    for m in REL.finditer(code):
        op = m.group(1)
        new = line[:m.start(1)] + REL_SWAP[op] + line[m.end(1):]
        found.append((path, number, "boundary %s -> %s" % (op, REL_SWAP[op]), new))
    for m in PLUS_MINUS_ONE.finditer(code):
        new = line[:m.start()] + line[m.end():]
        found.append((path, number, "dropped '%s 1'" % m.group(1), new))
    for m in IF_COND.finditer(code):
        open_at = m.end() - 1
        close_at = matching_paren(code, open_at)
        if close_at < 0:
            continue
        new = line[:open_at + 1] + "!(" + line[open_at + 1:close_at] + ")" + line[close_at:]
        found.append((path, number, "negated condition", new))
    fm = FIELD_SET.match(code)
    prev = strip_strings_and_comments(previous).rstrip()
    # Only a statement of its own: the line before ends one (or opens a
    # block or a brace-less if), so the line is not the tail of an expression.
    if fm and "(" not in fm.group(2) and (not prev or prev[-1] in ";{}:" or prev.endswith(")")):
        if not re.match(r"\s*(return|case|default|const|auto|int|bool|char|unsigned|std::|static)\b", code):
            found.append((path, number, "dropped store to %s" % fm.group(2).strip(), fm.group(1) + ";\n"))
    return found


def collect(folders):
    mutants = []
    for folder in folders:
        base = os.path.join(ROOT, folder)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(".cpp"):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, ROOT)
                with open(full, encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
                in_block_comment = False
                for i, line in enumerate(lines):
                    if "/*" in line and "*/" not in line:
                        in_block_comment = True
                    if in_block_comment:
                        if "*/" in line:
                            in_block_comment = False
                        continue
                    previous = lines[i - 1] if i > 0 else ""
                    mutants.extend(mutants_of_line(rel, i + 1, line, previous))
    mutants.sort(key=lambda m: (m[0], m[1], m[2]))
    return mutants


def run(cmd, cwd, timeout=None, env=None):
    try:
        p = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout,
                           env=env, text=True, errors="replace")
        return p.returncode, p.stdout
    except subprocess.TimeoutExpired:
        return None, "timeout"


class Slot:
    def __init__(self, index, build_root, jobs):
        # The build sits inside its checkout, as a developer's does, so that
        # ccache finds the objects of other builds of the same sources.
        self.src = os.path.join(build_root, "slot%d" % index)
        self.build = os.path.join(self.src, "build")
        self.jobs = jobs

    def prepare(self, head):
        if not os.path.isdir(self.src):
            os.makedirs(os.path.dirname(self.src), exist_ok=True)
            rc, out = run(["git", "worktree", "add", "--detach", self.src, head], ROOT)
            if rc != 0:
                sys.exit("mutate: could not make a checkout: " + out)
        else:
            run(["git", "checkout", "--detach", "--force", head], self.src)
            run(["git", "clean", "-fdq"], self.src)
        args = ["cmake", "-S", self.src, "-B", self.build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DORVEL_BENCH=OFF"]
        if shutil.which("ccache"):
            args += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
        rc, out = run(args, self.src)
        if rc != 0:
            sys.exit("mutate: configure failed:\n" + out[-2000:])
        rc, out = self.make()
        if rc != 0:
            sys.exit("mutate: the unchanged engine does not build:\n" + out[-3000:])
        rc, out = self.folder_tests("rules")
        if rc != 0 or rc is None:
            sys.exit("mutate: the unchanged engine fails its tests; fix those first:\n" + out[-3000:])

    def make(self, targets=None):
        cmd = ["cmake", "--build", self.build, "-j%d" % self.jobs]
        if targets:
            cmd += ["--target"] + targets
        return run(cmd, self.src)

    def test_programs(self, folder):
        """The gtest programs of a folder's tests, by their targets' names."""
        base = os.path.join(self.build, "tests", folder)
        found = []
        if os.path.isdir(base):
            for name in sorted(os.listdir(base)):
                full = os.path.join(base, name)
                if re.search(r"_tests?$", name) and os.path.isfile(full) and os.access(full, os.X_OK):
                    found.append(name)
        return found

    def folder_tests(self, folder):
        """The test programs of the mutated file's folder, then the headless
        end-to-end cases on the host; stops at the first that fails."""
        programs = self.test_programs(folder)
        rc, out = self.make(programs + ["orvel_host"])
        if rc != 0:
            return "no-build", out
        base = os.path.join(self.build, "tests", folder)
        for name in programs:
            rc, out = run([os.path.join(base, name), "--gtest_brief=1"], base, timeout=120)
            if rc is None:
                return None, "timeout in " + name
            if rc != 0:
                return rc, out
        return run(["ctest", "-j%d" % max(self.jobs, 2), "--timeout", "60", "-R", E2E_CASES, "-E", E2E_SLOW],
                   self.build, timeout=1800)

    def whole_suite(self):
        return run(["ctest", "-j%d" % max(self.jobs, 2), "--timeout", "120"], self.build, timeout=3600)


def try_mutant(slot, mutant, confirm):
    path, number, kind, new_line = mutant
    target = os.path.join(slot.src, path)
    with open(target, encoding="utf-8", errors="replace") as f:
        lines = f.readlines()
    original = lines[number - 1]
    lines[number - 1] = new_line if new_line.endswith("\n") else new_line + "\n"
    try:
        with open(target, "w", encoding="utf-8") as f:
            f.writelines(lines)
        rc, _ = slot.folder_tests(path.split("/")[0])
        if rc == "no-build":
            return "no-build"
        if rc is None:
            return "timeout"
        if rc != 0:
            return "killed"
        if confirm:
            rc, _ = slot.whole_suite()
            if rc is None:
                return "timeout"
            if rc != 0:
                return "killed (suite)"
        return "survived"
    finally:
        # Put the line back and rebuild nothing yet: the next mutant's build
        # recompiles this file (from ccache when present).
        lines[number - 1] = original
        with open(target, "w", encoding="utf-8") as f:
            f.writelines(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--count", type=int, default=300, help="mutants in the sample (default 300)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--folders", nargs="+", default=FOLDERS)
    ap.add_argument("--slots", type=int, default=2, help="checkouts built and tested side by side")
    ap.add_argument("--jobs", type=int, default=4, help="build jobs per slot")
    ap.add_argument("--build-root", default=os.path.join(ROOT, "build-mutate"))
    ap.add_argument("--confirm", action="store_true", help="run a survivor against the whole suite")
    ap.add_argument("--list", action="store_true", help="list the sample and stop")
    args = ap.parse_args()

    every = collect(args.folders)
    rng = random.Random(args.seed)
    # An equal share of each kind of fault, so the many negated conditions
    # do not crowd out the boundaries, the dropped ones and the stores.
    kinds = {}
    for m in every:
        kinds.setdefault("store" if m[2].startswith("dropped store") else m[2].split()[0], []).append(m)
    sample = []
    share = args.count // len(kinds) if kinds else 0
    for i, kind in enumerate(sorted(kinds)):
        want = share + (1 if i < args.count - share * len(kinds) else 0)
        sample += rng.sample(kinds[kind], min(want, len(kinds[kind])))
    sample.sort(key=lambda m: (m[0], m[1], m[2]))
    print("mutate: %d candidate mutants in %s; a sample of %d (seed %d)" %
          (len(every), " ".join(args.folders), len(sample), args.seed))
    if args.list:
        for i, (path, number, kind, new) in enumerate(sample, 1):
            print("%4d %s:%d %s: %s" % (i, path, number, kind, new.strip()))
        return 0

    rc, head = run(["git", "rev-parse", "HEAD"], ROOT)
    head = head.strip()
    os.makedirs(args.build_root, exist_ok=True)
    slots = [Slot(i, args.build_root, args.jobs) for i in range(args.slots)]
    with concurrent.futures.ThreadPoolExecutor(len(slots)) as pool:
        list(pool.map(lambda s: s.prepare(head), slots))

    results = [None] * len(sample)
    free = list(slots)
    lock = threading.Condition()
    report_path = os.path.join(args.build_root, "report.txt")
    progress_path = os.path.join(args.build_root, "progress.txt")
    with open(progress_path, "w", encoding="utf-8") as out:
        out.write("head %s, seed %d, sample %d\n" % (head, args.seed, len(sample)))

    def work(i):
        with lock:
            while not free:
                lock.wait()
            slot = free.pop()
        try:
            outcome = try_mutant(slot, sample[i], args.confirm)
        finally:
            with lock:
                free.append(slot)
                lock.notify()
        path, number, kind, new = sample[i]
        results[i] = outcome
        with lock:
            print("%4d/%d %-14s %s:%d %s" % (i + 1, len(sample), outcome, path, number, kind), flush=True)
            # Kept as it goes, so a run cut short still tells what it found.
            with open(progress_path, "a", encoding="utf-8") as out:
                out.write("%-14s %s:%d %s: %s\n" % (outcome, path, number, kind, new.strip()))

    with concurrent.futures.ThreadPoolExecutor(len(slots)) as pool:
        list(pool.map(work, range(len(sample))))

    counted = [r for r in results if r != "no-build"]
    survivors = [(m, r) for m, r in zip(sample, results) if r == "survived"]
    with open(report_path, "w", encoding="utf-8") as out:
        out.write("head %s, seed %d, sample %d\n" % (head, args.seed, len(sample)))
        for m, r in zip(sample, results):
            out.write("%-14s %s:%d %s: %s\n" % (r, m[0], m[1], m[2], m[3].strip()))
    print()
    print("mutate: %d built, %d caught, %d survived, %d did not build; report in %s" %
          (len(counted), len(counted) - len(survivors), len(survivors), len(results) - len(counted), report_path))
    for (path, number, kind, new), _ in survivors:
        print("  survived %s:%d %s: %s" % (path, number, kind, new.strip()))
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
