#include "calc/recalculation.h"

#include "calc/channels.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace calc {

namespace {

std::string padLeft(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

} // namespace

int parseChannelText(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty())
        return 0;
    // Accumulate in 64 bits and stop growing past the 32-bit range, so any length is safe.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        if (magnitude < limit)
            magnitude = magnitude * 10 + (c - '0');
    }
    if (negative)
        return static_cast<int>(-std::min(magnitude, limit));
    return static_cast<int>(std::min(magnitude, limit - 1));
}

int bringIntoRange(int position)
{
    if (position < 1)
        position = ChannelCount;
    if (position > ChannelCount)
        position = 1;
    return position;
}

std::string frequencyForm(double value)
{
    // std::round goes half away from zero; to_chars ignores the locale.
    const double hundredths = std::round(value * 100) / 100;
    // Room for the integer digits of the largest double, so the conversion cannot fail.
    char buffer[std::numeric_limits<double>::max_exponent10 + 8];
    char *end =
        std::to_chars(buffer, buffer + sizeof buffer, hundredths, std::chars_format::fixed, 2).ptr;
    return padLeft(std::string(buffer, end), 5);
}

std::string sizeForm(int value) { return padLeft(std::to_string(value), 5); }

Recalculation recalculate(std::string_view channelText, std::string_view caption, int AntennaRow)
{
    Recalculation r;
    r.CurrentChannel = bringIntoRange(parseChannelText(channelText));
    r.Frequency = channelFrequency(r.CurrentChannel);
    r.ChannelName = std::string(channelName(r.CurrentChannel));
    r.FrequencyText = frequencyForm(r.Frequency) + " МГц";
    r.WaveLength = waveLength(r.Frequency);
    r.AntennaRow = chooseAntennaRow(caption, AntennaRow);
    r.Dimensions = elementSizes(r.WaveLength, r.AntennaRow);
    if (caption == ChannelsPageCaption)
        r.Dimensions.fill(0);
    for (int i = 0; i < SizeCount; ++i) {
        r.DimensionTexts[i] = sizeForm(r.Dimensions[i]);
        r.SizeVisible[i] = r.Dimensions[i] != 0;
    }
    return r;
}

std::string sizeBoxText(const Recalculation &r, int letter)
{
    return r.DimensionTexts[letter] + " мм";
}

} // namespace calc
