/*
 * Registers substitutes for two font families with Qt and warns on stderr when fontconfig lists no
 * system fonts.
 */
#include "Fonts.h"

#include <QFont>
#include <cerrno>
#include <cstdio>
#include <fontconfig/fontconfig.h>

void InstallFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
}

void ReportMissingFonts() {
    // The null config stands for fontconfig's current one; a null set counts as no fonts.
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    if (fonts && fonts->nfont > 0)
        return;
    std::fprintf(stderr, "%s: no fonts found; install fonts-comic-neue and fontconfig\n",
                 program_invocation_short_name);
}
