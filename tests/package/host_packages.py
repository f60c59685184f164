#!/usr/bin/python3
"""Prints every package dpkg knows on this machine, one a line and sorted by name: its state (as
dpkg -l abbreviates it), name and version. It is read under dpkg's frontend lock, taken as apt takes
it, so that it is read while no package manager is at work: not caught in the middle of an install
someone else is making. A user who may not take the lock reads it as it is.

    host_packages.py
"""

import fcntl
import subprocess
import sys

FORMAT = "${db:Status-Abbrev} ${binary:Package} ${Version}\n"

try:
    lock = open("/var/lib/dpkg/lock-frontend")
    fcntl.lockf(lock, fcntl.LOCK_SH)
except OSError:
    lock = None
done = subprocess.run(["dpkg-query", "-W", "-f", FORMAT], capture_output=True, text=True)
if lock:
    lock.close()
if done.returncode != 0:
    sys.exit(f"dpkg-query -W: exit status {done.returncode}\n{done.stderr}")
# By name, so that a package whose state changed shows as two lines together in a diff.
lines = sorted(done.stdout.splitlines(keepends=True), key=lambda line: line.split()[1:])
sys.stdout.write("".join(lines))
