/*
 * Builds pixel-sized fonts with a fallback list of families. MakeFont clamps the size to 1..512,
 * and the family variant moves the given family to the front without duplicating it.
 */
#include "platform/window/Fonts.h"

#include <algorithm>

QStringList DefaultFontFamilies()
{
    return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
            QStringLiteral("Noto Sans CJK SC")};
}

QFont MakeFont(int iPixelSize, bool bBold)
{
    QFont font;
    font.setFamilies(DefaultFontFamilies());
    font.setPixelSize(std::clamp(iPixelSize, 1, 512));
    font.setBold(bBold);
    return font;
}

QFont MakeFont(const QString& strFamily, int iPixelSize, bool bBold)
{
    QFont font = MakeFont(iPixelSize, bBold);
    QStringList families = DefaultFontFamilies();
    if (!strFamily.isEmpty()) {
        // Removing the family first keeps a default family from appearing twice when it is named
        // explicitly.
        families.removeAll(strFamily);
        families.prepend(strFamily);
    }
    font.setFamilies(families);
    return font;
}
