#pragma once
// Marks of the channels in use and the mean marked channel of each band. A mark lives in a grid
// cell's text (" " unmarked, "X" marked); the window keeps each band's sum, count and mean and
// hands them here with the cell's text, and writes back the text and caption that come out.

#include <string>
#include <string_view>

namespace choice {

inline constexpr std::string_view Unmarked = " ";
inline constexpr std::string_view Marked = "X";

// Television channel number of a channel cell: metre band in columns 1–12 of row 1, decimetre
// band in columns 1–10 of rows 1–5 (row 1 holds 20–29, row 5 holds 60–69).
int vhfChannelOfCell(int ACol);
int uhfChannelOfCell(int ACol, int ARow);

// Toggles the mark of a cell holding `cellText` for `channel` and returns the cell's new text.
// Only exactly " " marks; any other text unmarks and is taken off the counters as a mark.
std::string toggleMark(std::string_view cellText, int channel, int &Sum, int &Count, int &Mean);

// Sum / Count with the remainder dropped, 0 while the count is not above 0.
int meanOf(int Sum, int Count);

// "Средний канал - " followed by the mean in decimal.
std::string meanCaption(int Mean);

// The channel position a double-click on the decimetre mean selects. The channel table holds
// television channels 21–60 at positions 13–52 and nothing for 20 or 61–69, which go to the
// nearest channel it has: 20 to channel 21, 61–69 to channel 60. A mean of 0 (nothing marked)
// is handed on as 0, which the recalculation shows as its last entry, as for the metre band.
int uhfMeanPosition(int UhfMean);

} // namespace choice
