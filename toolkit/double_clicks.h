#pragma once
// Which press is the second press of a double-click. Qt pairs two presses by time and distance
// alone and hands the second to whatever widget lies under the pointer as a double-click event,
// even when the first press fell on another control. Here a double-click is two presses on one
// control: a double-click event on another control than the last press is delivered as a plain
// press, and the press after it, if it lands on that control in time, as the double-click that it
// then is. Every control of the toolkit installs this as it is created, so that each of them can
// take a double-click event to mean a second press on itself.

namespace doubleClicks {

// Installs the application-wide filter once; further calls do nothing.
void install();

} // namespace doubleClicks
