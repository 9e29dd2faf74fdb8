// Starts as the program does, with fontconfig's list whole or trimmed to the
// faces in use, and prints the face every character of Windows-1252 is drawn
// with in each of the program's fonts; then saves the window's first frame and
// an information box, as drawn.
// usage: font_faces whole|trimmed OUT_DIR [DESKTOP_FONT]   (run in a folder with a word list)
// DESKTOP_FONT, in Pango's form ("Cantarell 11"), is applied as GNOME's interface font is.
#include "AnsiCodePage.h"
#include "Application.h"
#include "DesktopTheme.h"
#include "Fonts.h"
#include "Layout.h"
#include "LayoutFace.h"
#include "MessageBox.h"
#include "StartUpWork.h"
#include "TForm1.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QTextLayout>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <private/qfontengine_p.h>
#include <private/qrawfont_p.h>

namespace {

// Every face a text is drawn with, one line per character.
void PrintFaces(const char* label, const QFont& font, const QString& text) {
    for (QChar c : text) {
        QTextLayout layout(QString(c), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        for (const QGlyphRun& run : runs) {
            const QFontEngine* engine = QRawFontPrivate::get(run.rawFont())->fontEngine;
            const QFontEngine::FaceId face = engine ? engine->faceId() : QFontEngine::FaceId();
            for (quint32 glyph : run.glyphIndexes())
                std::printf("%s\tU+%04X\t%s\t%d\t%u\n", label, c.unicode(), face.filename.data(),
                            face.index, glyph);
        }
        if (runs.isEmpty())
            std::printf("%s\tU+%04X\tnone\n", label, c.unicode());
    }
}

QFont LayoutFont(int pixels, bool bold) {
    QFont font(QString::fromLatin1(LayoutFace));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 ||
        (std::strcmp(argv[1], "whole") != 0 && std::strcmp(argv[1], "trimmed") != 0)) {
        std::fprintf(stderr, "usage: font_faces whole|trimmed OUT_DIR [DESKTOP_FONT]\n");
        return 2;
    }
    const bool trim = std::strcmp(argv[1], "trimmed") == 0;
    const QString out = QString::fromLocal8Bit(argv[2]);
    std::optional<DesktopPlaces> desktop = ChooseDesktopTheme();
    StartUpWork work(QString::fromLatin1(BackgroundPicture), std::move(desktop));
    TApplication application(argc, argv);
    work.WaitForFonts();
    work.ApplyDesktopLook();
    if (argc == 4) {
        DesktopSettings settings;
        settings.fontName = QString::fromLocal8Bit(argv[3]);
        ApplyDesktopSettings(settings);
    }
    const bool trimmed = trim && KeepOnlyTheFacesInUse();
    std::printf("trimmed\t%s\n", trimmed ? "yes" : "no");
    std::printf("families\t%lld\n", static_cast<long long>(QFontDatabase::families().size()));

    std::string bytes;
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        bytes.push_back(static_cast<char>(byte));
    const QString codePage = DecodeAnsi(bytes);
    PrintFaces("application", QApplication::font(), codePage);
    QFont bold = QApplication::font();
    bold.setBold(true);
    PrintFaces("application bold", bold, codePage);
    PrintFaces("layout", LayoutFont(27, false), codePage);
    PrintFaces("layout bold", LayoutFont(19, true), codePage);
    std::fflush(stdout);

    TForm1 form;
    form.show();
    QApplication::processEvents();
    form.grab().save(out + QStringLiteral("/window.png"));
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box) {
            box->grab().save(out + QStringLiteral("/box.png"));
            box->close();
        }
    });
    ShowInformationBox(QStringLiteral("Gefeliciteerd! Het woord was: ") + codePage.mid(0x60),
                       InformationButton::Ok);
    return 0;
}
