#include "choice/stepping.h"

namespace choice {

int nextPosition(int CurrentChannel)
{
    // A position left above 59 wraps, so adding one can never overflow.
    if (CurrentChannel >= 59)
        return 1;
    return CurrentChannel + 1;
}

int previousPosition(int CurrentChannel)
{
    if (CurrentChannel <= 1)
        return 58;
    return CurrentChannel - 1;
}

std::string positionText(int position) { return std::to_string(position); }

} // namespace choice
