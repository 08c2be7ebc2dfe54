#!/usr/bin/env python3
"""The instance's runs of every node (systemd/peltrano-nodes), with a
stand-in for the program that notes each run's arguments:

    peltrano_nodes_test.py SOURCE_DIR

How PELTRANO_PCBOARD_DAT is split into paths, that each path gets one run
with the options in turn, the exit status when a run fails or a signal
ends one, the refusals of a value that names no path, and that nothing in
the value is ever run.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = sys.argv[1]
del sys.argv[1:2]

# The stand-in: one line per run, its arguments each ended by "|"; a path
# holding FAIL fails, one holding SIGNAL ends as SIGTERM would end it.
STAND_IN = """#!/bin/sh
printf '%s|' "$@" >>"$RUNS"
echo >>"$RUNS"
case $1 in *FAIL*) exit 1 ;; *SIGNAL*) exit 143 ;; esac
exit 0
"""


class PeltranoNodes(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="peltrano-nodes.")
        self.bin = os.path.join(self.tmp.name, "bin")
        self.data = os.path.join(self.tmp.name, "data")
        os.makedirs(self.bin)
        os.makedirs(self.data)
        shutil.copy(os.path.join(SOURCE, "systemd", "peltrano-nodes"), self.bin)
        with open(os.path.join(self.bin, "peltrano"), "w") as f:
            f.write(STAND_IN)
        os.chmod(os.path.join(self.bin, "peltrano"), 0o755)
        self.runs = os.path.join(self.tmp.name, "runs")

    def tearDown(self):
        self.tmp.cleanup()

    def run_nodes(self, value, *options):
        """Exit status, standard error and the runs, each a list of its arguments."""
        env = {"PATH": "/usr/bin:/bin", "RUNS": self.runs, "PELTRANO_PCBOARD_DAT": value}
        done = subprocess.run([os.path.join(self.bin, "peltrano-nodes"), *options], cwd=self.data, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        runs = []
        if os.path.exists(self.runs):
            with open(self.runs) as f:
                runs = [line.split("|")[:-1] for line in f.read().splitlines()]
        return done.returncode, done.stderr, runs

    def test_each_path_is_run_in_turn_with_the_options(self):
        cases = [
            ("/a/PCBOARD.DAT /b/PCBOARD.DAT", ["/a/PCBOARD.DAT", "/b/PCBOARD.DAT"]),
            ("  /a/PCBOARD.DAT\t\t/b/PCBOARD.DAT  ", ["/a/PCBOARD.DAT", "/b/PCBOARD.DAT"]),
            ("'/my bbs/PCBOARD.DAT' \"/node 2/PCBOARD.DAT\" /c", ["/my bbs/PCBOARD.DAT", "/node 2/PCBOARD.DAT", "/c"]),
            ("C:\\PCB\\PCBOARD.DAT C:\\NODE2\\PCBOARD.DAT", ["C:\\PCB\\PCBOARD.DAT", "C:\\NODE2\\PCBOARD.DAT"]),
            ("/one/PCBOARD.DAT", ["/one/PCBOARD.DAT"]),
            # Nothing in the value is run or expanded.
            ("$(touch ran) `touch ran`;touch${IFS}ran '*'",
             ["$(touch", "ran)", "`touch", "ran`;touch${IFS}ran", "*"]),
        ]
        for value, paths in cases:
            with self.subTest(value=value):
                if os.path.exists(self.runs):
                    os.remove(self.runs)
                status, err, runs = self.run_nodes(value, "/I", "--strict")
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(runs, [["/F=" + p, "/I", "--strict"] for p in paths])
                self.assertEqual(os.listdir(self.data), [])

    def test_a_value_that_is_one_existing_file_is_that_file(self):
        with open(os.path.join(self.data, "MY BBS.DAT"), "w"):
            pass
        status, _, runs = self.run_nodes("MY BBS.DAT", "/I")
        self.assertEqual((status, runs), (0, [["/F=MY BBS.DAT", "/I"]]))

    def test_a_failed_node_fails_the_instance_after_every_node_ran(self):
        status, err, runs = self.run_nodes("/a/FAIL /b /c/FAIL2", "/I")
        self.assertEqual(status, 1)
        self.assertEqual([run[0] for run in runs], ["/F=/a/FAIL", "/F=/b", "/F=/c/FAIL2"])
        self.assertIn("peltrano-nodes: the run for /a/FAIL ended with exit status 1\n", err)
        self.assertIn("peltrano-nodes: the run for /c/FAIL2 ended with exit status 1\n", err)

    def test_a_run_ended_by_a_signal_ends_the_instance(self):
        status, err, runs = self.run_nodes("/a /b/SIGNAL /c", "/I")
        self.assertEqual(status, 143)
        self.assertEqual([run[0] for run in runs], ["/F=/a", "/F=/b/SIGNAL"])
        self.assertIn("the nodes after it are not run", err)

    def test_a_value_that_names_no_path_runs_nothing(self):
        for value, why in [("", "is empty"), ("   ", "is empty"), ("/a ''", "holds an empty path"),
                           ("/a '/b c", "has a quote (') that is not closed")]:
            with self.subTest(value=value):
                status, err, runs = self.run_nodes(value, "/I")
                self.assertEqual((status, runs), (2, []))
                self.assertIn("peltrano-nodes: PELTRANO_PCBOARD_DAT " + why, err)


if __name__ == "__main__":
    unittest.main()
