#pragma once
// The fixed table of the 58 channels the program computes antennas for: television channels 1–12
// and 21–60, four mobile-telephone bands and two wireless-LAN bands. A channel position 1–58 picks
// an entry; the tables are indexed by position − 1.

#include <array>
#include <string_view>

namespace calc {

inline constexpr int ChannelCount = 58;

extern const std::array<std::string_view, ChannelCount> ChannelNames;

// MHz; every value is a multiple of 0.25 and so held exactly.
extern const std::array<double, ChannelCount> ChannelFrequencies;

// Position must already lie in 1–58.
std::string_view channelName(int position);
double channelFrequency(int position);

} // namespace calc
