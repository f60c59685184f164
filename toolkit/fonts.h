#pragma once
// Fonts of the window's definition, given as a face and a character height in pixels. The faces
// the layout was designed with map to Debian's metric-compatible Liberation fonts; "System" has
// no such twin and becomes the nearest bold sans.

#include <QFont>

enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

QFont makeFont(const QString &face, int characterHeight, FontStyle style = FontStyle::Regular);
