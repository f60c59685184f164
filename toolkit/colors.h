#pragma once
// The named colours the window's definition uses. The system colours take the shades of a plain
// light desktop theme, so the window looks the same on every platform plugin.

#include <QColor>

namespace Colors {

inline const QColor clBtnFace{240, 240, 240};
inline const QColor clMenu{240, 240, 240};
inline const QColor clWindow{255, 255, 255};
inline const QColor clWindowText{0, 0, 0};
inline const QColor clBtnText{0, 0, 0};
inline const QColor clHighlight{0, 120, 215};
inline const QColor clHighlightText{255, 255, 255};
inline const QColor clBtnHighlight{255, 255, 255};
inline const QColor clBtnShadow{160, 160, 160};
inline const QColor cl3DDkShadow{105, 105, 105};
inline const QColor clBlack{0, 0, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clSilver{192, 192, 192};
inline const QColor clGreen{0, 128, 0};
inline const QColor clBlue{0, 0, 255};

} // namespace Colors
