"""An antenna as built: its feeds, the channels, when it serves one, its runs across them, and
what the wire, the ground, a metal boom or mast and the cuts do to it."""
