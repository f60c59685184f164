"""One antenna as a builder makes it, and how it does at each channel it is meant for: what the
plan prints, what the build sheet draws and what `marked --build-for` evaluates."""

from dataclasses import dataclass, field

from designs.model import cables
from designs.model import feeds


@dataclass
class ChannelFigures:
    """The antenna at one channel, worst case across the channel's width."""
    channel: str            # as the program names it, "TV-ch 24"
    swr: float              # on the 75 Ω cable, through the feed
    realized_gain: float    # dBi forward, less the mismatch loss
    front_to_back: float    # dB; None for the Z-АНТЕНА, which receives from both faces
    lobe: str               # "forward", "backward" or "side"
    serves: bool
    impedance: complex = 0j  # the feed point's, at the channel's centre
    downlead_db: float = None   # the downlead's loss at the channel's centre, where one is named
    # dB, the mast's height gain at the arrival angle, the worst across the channel; None in free
    # space. The realized gain is the antenna's own, without it.
    height_gain: float = None
    budget: object = None       # budget.Budget at the channel's centre, where the plan sets one


@dataclass
class Antenna:
    design: str             # nec_decks' key: quad3, quad2, yagi, z-antenna
    caption: str            # the page's caption, as its tab shows it
    variant: str            # "program", or the name of the tuned target whose factors it uses
    factors: dict           # letter -> wavelengths, replacing the program's; empty for "program"
    built_for: str          # the channel the sizes are for
    built_mhz: float
    feed: feeds.Feed
    sizes: list             # A–E in whole mm, 0 for a letter the design does not use
    wire_mm: float          # the conductor's diameter that the model assumed
    channels: list = field(default_factory=list)   # ChannelFigures, in channel order
    pattern: list = field(default_factory=list)    # (azimuth°, dBi) in the horizontal plane
    cable: cables.Cable = cables.DEFAULT             # the cable the feed's section is cut from
    downlead: cables.Downlead = None                 # the cable down the mast, where named
    uncorrected: list = field(default_factory=list)  # A–E mm before a wire's correction, or empty
    built_wave_mm: float = 0                         # the wavelength at built_mhz, as modelled

    @property
    def cable_mm(self):
        """The length of the feed's section of cable, mm (0: none)."""
        return self.feed.cable_mm(self.built_wave_mm, self.cable.velocity)

    @property
    def velocity(self):
        return self.cable.velocity

    def cut_from(self, chosen):
        """The feed's section cut from the cable chosen, or, where that is of another
        impedance, from the table's cable of the section's."""
        self.cable = cables.for_section(self.feed.ohms, chosen) if self.feed.ohms else chosen

    def lead(self, downlead, centres):
        """The downlead's loss at each channel's centre (centres: channel name -> MHz)."""
        self.downlead = downlead
        for c in self.channels:
            c.downlead_db = None if downlead is None else downlead.loss_db(centres[c.channel])
