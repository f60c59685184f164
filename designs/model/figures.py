"""How each kind of figure is written: one form of an impedance, of a change, of an SWR and of a
plain figure, which every table of the doc, the command's text and CSV and the build sheet use."""

import math

MINUS = "−"


def impedance(z, digits=1):
    """R ± jX Ω, the sign of X written apart from it: "73.1 + j42.5"; the sheet gives whole ohms
    (digits=0)."""
    return f"{z.real:.{digits}f} {'+' if z.imag >= 0 else MINUS} j{abs(z.imag):.{digits}f}"


def signed(value, digits):
    """A change, with its sign and a minus sign "−"; a change that rounds to nothing has none."""
    text = f"{value:+.{digits}f}"
    return (text[1:] if float(text) == 0 else text).replace("-", MINUS)


def swr(value):
    """An SWR in the doc's tables: two decimals under 10, one from there, ∞ for a total
    mismatch."""
    return "∞" if math.isinf(value) else f"{value:.2f}" if value < 10 else f"{value:.1f}"


def plain(value, digits):
    """A figure of the command's text and CSV, which a program may read back: ASCII, "inf"."""
    return "inf" if math.isinf(value) else f"{value:.{digits}f}"


def printed(value, digits):
    """A figure as typeset in the doc and on the sheet: a minus sign "−", "∞", and "—" for one
    that does not apply."""
    if value is None:
        return "—"
    return "∞" if math.isinf(value) else f"{value:.{digits}f}".replace("-", MINUS)
