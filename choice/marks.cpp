#include "choice/marks.h"

#include <algorithm>

namespace choice {

int vhfChannelOfCell(int ACol) { return ACol; }

int uhfChannelOfCell(int ACol, int ARow) { return ACol + 10 * ARow + 9; }

std::string toggleMark(std::string_view cellText, int channel, int &Sum, int &Count, int &Mean)
{
    std::string text;
    if (cellText == Unmarked) {
        text = Marked;
        Count += 1;
        Sum += channel;
    } else {
        text = Unmarked;
        Count -= 1;
        Sum -= channel;
    }
    Mean = meanOf(Sum, Count);
    return text;
}

int meanOf(int Sum, int Count) { return Count > 0 ? Sum / Count : 0; }

std::string meanCaption(int Mean) { return "Средний канал - " + std::to_string(Mean); }

int uhfMeanPosition(int UhfMean)
{
    constexpr int FirstUhfChannel = 21;
    constexpr int LastUhfChannel = 60;
    constexpr int UhfPositionOffset = 8; // channel N stands at position N − 8
    if (UhfMean == 0)
        return 0;
    return std::clamp(UhfMean, FirstUhfChannel, LastUhfChannel) - UhfPositionOffset;
}

} // namespace choice
