#include "DesktopTheme.h"
#include "MessageBox.h"
#include "MessageBoxes.h"
#include "TForm1.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// The desktop's font as the game's rules box, its longest box, shows it.
TEST(DesktopTheme, boundsTheDesktopsFontSoThatTheRulesBoxFitsTheScreen) {
    const QFont font = QApplication::font();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    struct Row {
        const char* name;
        const char* font;
        bool bounded;
    };
    const Row rows[] = {
        {"GTK's own default", "Sans 10", false},
        {"a large font for poor sight", "Sans 20", false},
        {"Sans 2000", "Sans 2000", true},
        {"a size past any number a font takes", "Sans 1e300", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DesktopSettings settings;
        settings.fontName = QString::fromLatin1(row.font);
        ApplyDesktopSettings(settings);
        const double asked = settings.fontName.section(u' ', -1).toDouble();
        if (row.bounded)
            EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), LargestFontPoints(screen));
        else
            EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), asked);
        QRect frame;
        WithBoxes([] { ShowInformationBox(QString::fromLatin1(RulesText), InformationButton::Ok); },
                  [&](QMessageBox& box) {
                      frame = box.frameGeometry();
                      PressKey(Qt::Key_Return)(box);
                  });
        EXPECT_TRUE(available.contains(frame))
            << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x' << frame.height();
    }
    QApplication::setFont(font);
}

} // namespace
