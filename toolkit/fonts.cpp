#include "toolkit/fonts.h"

QFont makeFont(const QString &face, int characterHeight, FontStyle style)
{
    QString family = face;
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
    if (face == QLatin1String("Arial"))
        family = QStringLiteral("Liberation Sans");
    else if (face == QLatin1String("Arial Narrow"))
        family = QStringLiteral("Liberation Sans Narrow");
    else if (face == QLatin1String("System")) {
        family = QStringLiteral("Liberation Sans");
        bold = true;
    }
    QFont font(family);
    font.setPixelSize(characterHeight);
    font.setBold(bold);
    font.setItalic(style == FontStyle::Italic || style == FontStyle::BoldItalic);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
