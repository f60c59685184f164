"""How the builders' command ends, however it ends: every program it starts (nec2c, nec_decks)
is started here and known until it ends, its scratch files live in one folder of its own, and
what it writes for the builder is staged beside its place and renamed into it only once all of
it is written. So an interruption (Ctrl-C, which the terminal sends to every process of the
command) or a failure leaves no process running, no scratch file and nothing half-written.

The processes of a pool (concurrent.futures) are forks of the command: they inherit the signal
handlers installed here and, by the process id, act as a pool's process does: an interruption
is the command's to handle, and a termination from it ends what they started."""

import multiprocessing
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
from pathlib import Path


class Interrupted(KeyboardInterrupt):
    """A program the command started was interrupted: the command was."""


_lock = threading.RLock()
_running = set()            # the Popen objects of the programs running
_stopping = False
_main_pid = None            # the command's own process, once install() ran
_prog = "antenna-designs"
_scratch = None
_staged = []                # Staged outputs not committed yet
_launching = False          # the main thread is starting a program
_deferred = None            # a signal that came while it was


def _after_fork():
    global _lock, _running, _stopping, _staged, _launching, _deferred
    _lock, _running, _stopping = threading.RLock(), set(), False
    _staged, _launching, _deferred = [], False, None


os.register_at_fork(after_in_child=_after_fork)


def run(argv):
    """Runs a program to its end, its output captured: a subprocess.CompletedProcess. Interrupted
    where it was ended by SIGINT, or where the command is stopping."""
    global _launching
    main = threading.current_thread() is threading.main_thread()
    with _lock:
        if _stopping:
            raise Interrupted()
        _launching = main
        try:
            process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       text=True)
            _running.add(process)
        finally:
            _launching = False
    if main and _deferred is not None:
        _on_signal(_deferred, None)
    try:
        out, err = process.communicate()
    finally:
        with _lock:
            _running.discard(process)
    if process.returncode == -signal.SIGINT:
        raise Interrupted()
    return subprocess.CompletedProcess(argv, process.returncode, out, err)


def _end_programs():
    """Kills every program started here and waits for it; no new one starts after."""
    global _stopping
    with _lock:
        _stopping = True
        running = list(_running)
    for p in running:
        p.kill()
    # Reaped by its id: Popen.wait() would wait for the lock that the interrupted
    # communicate() of this very thread may hold.
    for p in running:
        try:
            os.waitpid(p.pid, 0)
        except ChildProcessError:
            pass


def _on_signal(signum, frame):
    global _deferred
    # In a pool's process an interruption is the command's to handle, and a termination comes
    # from the command, ending it.
    pooled = os.getpid() != _main_pid
    if pooled and signum != signal.SIGTERM:
        return
    if _launching:
        # Between a program's start and its being known: acted on as soon as it is known.
        _deferred = signum
        return
    if pooled:
        _end_programs()
        os._exit(1)
    stop(130 if signum == signal.SIGINT else 128 + signum, "interrupted: nothing written")


def install(prog):
    """Handles SIGINT and SIGTERM from now on and gives the command its scratch folder, which
    tempfile then uses, in this process and in its pools' processes."""
    global _main_pid, _prog, _scratch
    _main_pid, _prog = os.getpid(), prog
    signal.signal(signal.SIGINT, _on_signal)
    signal.signal(signal.SIGTERM, _on_signal)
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
    _end_programs()
    pool = multiprocessing.active_children()
    for p in pool:
        p.terminate()
    for p in pool:
        p.join()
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
