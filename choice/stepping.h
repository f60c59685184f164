#pragma once
// Stepping through the channel table and the text that carries a position to the recalculation.

#include <string>

namespace choice {

// The lower arrow: the next position; wraps to 1 only above 59, since the recalculation itself
// shows position 1 for the text "59".
int nextPosition(int CurrentChannel);

// The upper arrow: the previous position, wrapping below 1 to 58.
int previousPosition(int CurrentChannel);

// Decimal digits, no leading zeros, no spaces.
std::string positionText(int position);

} // namespace choice
