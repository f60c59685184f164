"""How the builders' command ends, however it ends: its scratch files live in one folder of its
own, what it writes for the builder is staged beside its place and renamed into it only once all
of it is written, and when it stops early it ends every process it started, down to the last
nec2c. So an interruption (Ctrl-C, which the terminal sends to every process of the command) or
a failure leaves no process running, no scratch file and nothing half-written.

The command's pools (concurrent.futures) fork it: a pool's process ignores SIGINT, which is the
command's to handle, and the command, as it stops, kills its children and reaps them, and the
programs those had started too, which come to it as their parent ends (it is their subreaper).
No pool's process is left to act on a signal of its own: a process blocked in a lock can miss
one that comes as it blocks."""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path


class Interrupted(KeyboardInterrupt):
    """A program the command started was interrupted: the command was."""


# Held as a program starts, so that once the command stops no program is starting (the stop may
# come on the very thread that holds it).
_lock = threading.RLock()
_stopping = False
_main_pid = None            # the command's own process, once install() ran
_prog = "antenna-designs"
_scratch = None
_staged = []                # Staged outputs not committed yet
PR_SET_CHILD_SUBREAPER = 36


def _after_fork():
    global _lock, _stopping, _staged
    _lock, _stopping, _staged = threading.RLock(), False, []
    if _main_pid is not None:
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        signal.signal(signal.SIGTERM, signal.SIG_DFL)


os.register_at_fork(after_in_child=_after_fork)


def run(argv):
    """Runs a program to its end, its output captured: a subprocess.CompletedProcess. Interrupted
    where it was ended by SIGINT, or where the command is stopping."""
    with _lock:
        if _stopping:
            raise Interrupted()
        process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True)
    with process:
        out, err = process.communicate()
    if process.returncode == -signal.SIGINT:
        raise Interrupted()
    return subprocess.CompletedProcess(argv, process.returncode, out, err)


def _children():
    """The command's child processes, as /proc lists them: [(pid, whether it has ended)]."""
    me, out = os.getpid(), []
    for entry in os.scandir("/proc"):
        if entry.name.isdigit():
            try:
                with open(f"/proc/{entry.name}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == me:
                out.append((int(entry.name), fields[0] in "ZX"))
    return out


def _end_children():
    """Kills every process the command started and reaps it, and those they started, which come
    to it as their parents end; no program starts after."""
    global _stopping
    with _lock:
        _stopping = True
    while True:
        found = _children()
        if not found:
            return
        for pid, ended in found:
            if not ended:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        while True:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                break
            if pid == 0:
                break
        time.sleep(0.001)


def _on_signal(signum, frame):
    if os.getpid() == _main_pid:
        stop(130 if signum == signal.SIGINT else 128 + signum, "interrupted: nothing written")


def install(prog):
    """Handles SIGINT and SIGTERM from now on, makes the command the reaper of whatever its
    children leave, and gives it its scratch folder, which tempfile then uses, in this process
    and in its pools' processes."""
    global _main_pid, _prog, _scratch
    _main_pid, _prog = os.getpid(), prog
    signal.signal(signal.SIGINT, _on_signal)
    signal.signal(signal.SIGTERM, _on_signal)
    try:
        ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    except (OSError, AttributeError):
        pass
    _scratch = tempfile.mkdtemp(prefix="antenna-designs-")
    tempfile.tempdir = _scratch


def name(prog):
    """The command's name in the line stop() prints: the subcommand's, once it is known."""
    global _prog
    _prog = prog


def stop(status, message=None):
    """Ends the command at once: every program and pool process it started ended, its scratch
    folder and every output not committed removed, one line on standard error, exit status
    status."""
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    _end_children()
    for s in _staged:
        s.discard()
    if _scratch:
        shutil.rmtree(_scratch, ignore_errors=True)
    # What standard output holds unwritten is dropped with the rest: os._exit writes none of it.
    if message:
        print(f"{_prog}: {message}", file=sys.stderr, flush=True)
    os._exit(status)


def finish():
    """The command's normal end: its scratch folder removed."""
    if _scratch:
        shutil.rmtree(_scratch, ignore_errors=True)


# ---- outputs -------------------------------------------------------------------------------

class Staged:
    """An output for the builder, a file or a folder of files, written first under a hidden
    name beside its place (in the same folder, so that the rename is one step) and renamed into
    place by commit(). A folder named that exists already keeps what it holds beside the files
    written into it."""

    def __init__(self, target, folder=False):
        self.target, self.folder = Path(target), folder
        self.into = folder and self.target.is_dir()
        where = self.target if self.into else self.target.parent
        prefix = ".partial-" if self.into else f".{self.target.name}."
        try:
            self.path = Path(_mkdtemp(prefix, where) if folder else _mkstemp(prefix, where))
        except OSError as e:
            raise OSError(e.errno, e.strerror, str(self.target)) from None
        _staged.append(self)

    def discard(self):
        if self.path.is_dir():
            shutil.rmtree(self.path, ignore_errors=True)
        else:
            self.path.unlink(missing_ok=True)

    def commit(self):
        if self.into:
            for f in sorted(self.path.iterdir()):
                os.replace(f, self.target / f.name)
            self.path.rmdir()
        else:
            os.replace(self.path, self.target)
        _staged.remove(self)


def _as_made(path, mode):
    # tempfile makes its files for the owner alone; an output is made as the umask allows.
    umask = os.umask(0)
    os.umask(umask)
    os.chmod(path, mode & ~umask)
    return path


def _mkstemp(prefix, where):
    handle, name = tempfile.mkstemp(prefix=prefix, suffix=".partial", dir=where)
    os.close(handle)
    return _as_made(name, 0o666)


def _mkdtemp(prefix, where):
    return _as_made(tempfile.mkdtemp(prefix=prefix, suffix=".partial", dir=where), 0o777)


def named(path):
    """The output a path written to belongs to, as the builder named it: the staged file or
    folder's target, or the path itself."""
    for s in _staged:
        if Path(path) == s.path or s.path in Path(path).parents:
            return str(s.target)
    return str(path)


def commit():
    """Every staged output renamed into place, with interruption held off: all of them, or
    none."""
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    for s in list(_staged):
        s.commit()
