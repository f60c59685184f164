"""The one engine a command runs on: the deck writer (nec.Decks), the NEC-2 program, the channel
table read from the deck writer once, and one pool of worker processes, as many as --jobs, that
every nec2c run of the command goes through. The command makes it once and passes it in; each
study and the plan take it in place of the deck writer, nec2c and the number of runs at once.

The pool's processes fork the command (stopping.py), so an engine that travels to one of them
leaves its pool behind: there it runs what it is given at once, in that process."""

import concurrent.futures
import os
import threading

from designs.engine import nec


def _solve(job):
    nec2c, deck = job
    return nec.run_deck_text(deck, nec2c)


class Engine:
    def __init__(self, decks, nec2c="nec2c", jobs=None):
        self.decks = decks if isinstance(decks, nec.Decks) else nec.Decks(decks)
        self.nec2c = nec2c
        self.jobs = jobs or len(os.sched_getaffinity(0))
        self._table = None
        self._pool = None
        self._in_worker = False
        self._lock = threading.Lock()

    # A worker process gets the engine without its pool or its lock.
    def __getstate__(self):
        return {"decks": self.decks, "nec2c": self.nec2c, "jobs": self.jobs,
                "_table": self._table}

    def __setstate__(self, state):
        self.__dict__.update(state)
        self._pool, self._in_worker, self._lock = None, True, threading.Lock()

    def __enter__(self):
        return self

    def __exit__(self, kind, *_):
        self.close(wait=kind is None)

    def close(self, wait=True):
        """Ends the pool's processes, once every run given to it is done; without wait, at once,
        the runs not started dropped (the command is stopping: stopping.py ends the rest)."""
        if self._pool is not None:
            self._pool.shutdown(wait=wait, cancel_futures=not wait)
            self._pool = None

    # ---- the channel table ----------------------------------------------------------------

    def table(self):
        """The channel table with the model's facts, read once: [nec.ChannelFacts]."""
        with self._lock:
            if self._table is None:
                self._table = self.decks.facts()
            return self._table

    def channels(self):
        """The channel table, as nec.Decks.channels gives it: (position, name, MHz), in order."""
        return [(f.position, f.name, f.mhz) for f in self.table()]

    def facts(self, channel):
        """What the model takes at the channel (a name): nec.ChannelFacts."""
        row = next((f for f in self.table() if f.name == channel), None)
        if row is None:
            raise KeyError(f"no channel {channel!r} in the channel table")
        return row

    def position(self, channel):
        """The channel's (a name) position in the table, 1–58."""
        return self.facts(channel).position

    def mhz(self, channel):
        return self.facts(channel).mhz

    def wavelength(self, channel):
        """The wavelength at the channel's frequency, m."""
        return self.facts(channel).wavelength

    @property
    def light_speed(self):
        """The speed of light, m·MHz, as the deck writer takes it: for a frequency that is no
        channel's (a published antenna's)."""
        first = self.table()[0]
        return first.wavelength * first.mhz

    # ---- the pool --------------------------------------------------------------------------

    @property
    def pool(self):
        """The one pool of processes, started at its first use, and in the thread that first
        uses it, every process at once: none is forked later beside a running thread."""
        with self._lock:
            if self._pool is None:
                self._pool = concurrent.futures.ProcessPoolExecutor(self.jobs)
                self._pool.submit(int).result()
            return self._pool

    def solve(self, deck):
        """nec2c's solutions of one deck (its text), in a process of the pool."""
        if self._in_worker:
            return _solve((self.nec2c, deck))
        return self.pool.submit(_solve, (self.nec2c, deck)).result()

    def result(self, deck):
        """The nec.Result of one deck: its first frequency's pattern, the sweep of the rest."""
        return nec.result(self.solve(deck))

    def each(self, function, items):
        """function of each of items, as many at a time as the pool has processes: for searches
        that go run by run, whose runs go to the pool. In the order of items."""
        items = list(items)
        if self._in_worker or len(items) < 2:
            return [function(x) for x in items]
        self.pool  # started here, before the threads
        with concurrent.futures.ThreadPoolExecutor(self.jobs) as threads:
            return list(threads.map(function, items))
