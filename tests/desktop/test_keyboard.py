#!/usr/bin/env python3
"""Real key presses: Tab walks the boxes, the notebook and the grids, and the arrow keys turn the
notebook's pages once it has the focus."""

import desktop as d
from test_grids import cell

HIGHLIGHT = (0, 120, 215)
BOXES = {"Edit2": d.EDIT2, "Edit8": d.EDIT8,
         **{"Edit%d" % (3 + i): d.SIZE_BOXES[b] for i, b in enumerate("ABCDE")}}
SIZES = {"3-рамка": "ABCDE", "2-рамка": "BCE", "Волн. канал": "ABCDE", "Z-АНТЕНА": "A",
         "КАНАЛЫ": ""}


def selected_boxes(shot):
    """The boxes that show their text selected: the one with the focus, reached by the keyboard."""
    return [name for name, rect in BOXES.items() if shot.colours(*rect).get(HIGHLIGHT, 0) > 100]


def focus_frame_on(shot, rect):
    """The current cell of a focused grid: its dotted frame breaks the white."""
    x, y, w, h = rect
    return (set(shot.colours(x + 2, y + 2, w - 4, h - 4)) == {d.WHITE}
            and d.BLACK in shot.colours(x, y, w, 1))


class Keyboard(d.DesktopTest):

    def test_tab_order(self):
        p = self.program
        sizes_shown = lambda s: all(d.box_shown(s, b) for b in "ABCDE")
        sizes_hidden = lambda s: all(d.box_hidden(s, b) for b in "ABCDE")
        self.assertTrue(p.wait_for(lambda s: selected_boxes(s) == ["Edit2"]), "Edit2 first")
        for n in range(3, 8):
            p.key("Tab")
            shot = p.wait_for(lambda s: selected_boxes(s) == ["Edit%d" % n])
            if not shot:
                self.fail_with_shot("Tab did not bring the focus to Edit%d" % n)
            self.assertTrue(sizes_shown(shot), "no recalculation yet")
        tab = d.tab_rect(d.PAGES.index("КАНАЛЫ"))
        tab = (d.NOTEBOOK[0] + tab[0], d.NOTEBOOK[1] + tab[1], tab[2], tab[3])
        before = shot.rect(*tab)
        # Into the notebook: its tab shows the focus, and the focus entering recalculates.
        p.key("Tab")
        shot = p.wait_for(lambda s: not selected_boxes(s) and sizes_hidden(s)
                          and s.rect(*tab) != before)
        if not shot:
            self.fail_with_shot("Tab did not bring the focus into the notebook")
        for grid in ("StringGrid1", "StringGrid2"):
            p.key("Tab")
            if not p.wait_for(lambda s: focus_frame_on(s, cell(grid, 1, 1))):
                self.fail_with_shot("Tab did not bring the focus to %s" % grid)
        p.key("Tab")
        self.assertTrue(p.wait_for(lambda s: selected_boxes(s) == ["Edit8"]), "then Edit8")
        p.key("Tab")
        self.assertTrue(p.wait_for(lambda s: selected_boxes(s) == ["Edit2"]), "round to Edit2")
        p.key("shift+Tab")
        self.assertTrue(p.wait_for(lambda s: selected_boxes(s) == ["Edit8"]), "back to Edit8")

    def test_arrow_keys_turn_the_pages(self):
        p = self.program
        tab = d.tab_rect(d.PAGES.index("КАНАЛЫ"))
        p.click(d.NOTEBOOK[0] + tab[0] + tab[2] // 2, d.NOTEBOOK[1] + tab[3] // 2)
        for key, page in [("Right", "3-рамка"), ("Right", "2-рамка"), ("Down", "Волн. канал"),
                          ("Up", "2-рамка"), ("Left", "3-рамка"), ("Left", "КАНАЛЫ"),
                          ("Left", "Z-АНТЕНА")]:
            p.key(key)
            index, sizes = d.PAGES.index(page), SIZES[page]
            if not p.wait_for(lambda s: d.raised_tabs(s) == [index]
                              and all(d.box_shown(s, b) if b in sizes else d.box_hidden(s, b)
                                      for b in "ABCDE")):
                self.fail_with_shot("%s did not show %s with its sizes" % (key, page))


if __name__ == "__main__":
    d.main()
