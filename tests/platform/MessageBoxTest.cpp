#include "MessageBox.h"

#include "BoxFitsItsText.h"
#include "MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ErrorBox, appendsADotOnlyAfterBytesAboveTheDot) {
    struct Row {
        const char* message;
        const char* shown;
    };
    const Row rows[] = {
        {"File not found", "File not found."},
        {"I/O error 5", "I/O error 5."},
        {"Al gedaan.", "Al gedaan."},
        {"Hola!", "Hola!"},
        {"komma,", "komma,"},
        {"", ""},
        {"caf\xe9", "caf\xe9."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(ErrorBoxText(row.message), row.shown);
    }
}

TEST(WrapWidth, isHalfTheScreenWidth) {
    struct Row {
        int screen;
        int wrap;
    };
    const Row rows[] = {{1920, 960}, {1280, 640}, {800, 400}, {641, 320}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screen);
        EXPECT_EQ(WrapWidth(row.screen), row.wrap);
    }
}

struct Dismissal {
    const char* name;
    InformationButton button;
    Answer answer;
};

TEST(InformationBox, isDismissedTheWaysAPlayerExpects) {
    const Dismissal rows[] = {
        {"ok by Enter", InformationButton::Ok, PressKey(Qt::Key_Return)},
        {"ok by Escape", InformationButton::Ok, PressKey(Qt::Key_Escape)},
        {"ok by a click", InformationButton::Ok, ClickTheButton()},
        {"ok by the close box", InformationButton::Ok, UseTheCloseBox()},
        {"yes by Enter", InformationButton::Yes, PressKey(Qt::Key_Return)},
        {"yes by Y", InformationButton::Yes, PressKey(Qt::Key_Y)},
        {"yes by Alt+Y", InformationButton::Yes, PressKey(Qt::Key_Y, Qt::AltModifier)},
        {"yes by a click", InformationButton::Yes, ClickTheButton()},
        {"yes by the close box", InformationButton::Yes, UseTheCloseBox()},
    };
    for (const Dismissal& row : rows) {
        SCOPED_TRACE(row.name);
        const auto seen = WithBoxes([&] { ShowInformationBox("Hallo", row.button); }, row.answer);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, "Information");
        EXPECT_EQ(seen[0].text, "Hallo");
        EXPECT_EQ(seen[0].icon, QMessageBox::Information);
        EXPECT_EQ(seen[0].buttons,
                  QStringList{row.button == InformationButton::Ok ? "OK" : "&Yes"});
    }
}

TEST(InformationBox, yesBoxIgnoresEscape) {
    bool openAfterEscape = false;
    WithBoxes([] { ShowInformationBox("Jammer", InformationButton::Yes); },
              [&](QMessageBox& box) {
                  QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
                  QCoreApplication::processEvents();
                  openAfterEscape = box.isVisible();
                  QTest::keyClick(box.windowHandle(), Qt::Key_Return);
              });
    EXPECT_TRUE(openAfterEscape);
}

TEST(ErrorBox, hasTheTitleTheCriticalIconAndOneOkButton) {
    const auto seen = WithBoxes([] { ShowErrorBox("Spel", "Kapot."); }, PressKey(Qt::Key_Return));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Spel");
    EXPECT_EQ(seen[0].text, "Kapot.");
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(seen[0].buttons, QStringList{"OK"});
}

// A style that puts icons on the standard dialog buttons, as some desktop themes do.
class IconButtonsStyle : public QProxyStyle {
public:
    IconButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

class WithIconButtonsStyle {
public:
    WithIconButtonsStyle() : previous_(QApplication::style()->name()) {
        QApplication::setStyle(new IconButtonsStyle);
    }
    WithIconButtonsStyle(const WithIconButtonsStyle&) = delete;
    WithIconButtonsStyle& operator=(const WithIconButtonsStyle&) = delete;
    ~WithIconButtonsStyle() { QApplication::setStyle(QStyleFactory::create(previous_)); }

private:
    QString previous_;
};

struct BoxLook {
    int buttons = 0;
    int buttonCentreFromBoxCentre = 0;
    bool buttonHasIcon = false;
    QPoint boxCentreFromScreenCentre;
};

TEST(MessageBoxLook, theOneButtonStandsCentredWithItsCaptionOnlyInABoxCentredOnTheScreen) {
    struct Row {
        const char* name;
        std::function<void()> show;
    };
    const Row rows[] = {
        {"information with OK", [] { ShowInformationBox("Hallo", InformationButton::Ok); }},
        {"information with Yes",
         [] {
             ShowInformationBox("Jammer! Een heel wat langere tekst dan de knop.",
                                InformationButton::Yes);
         }},
        {"error box", [] { ShowErrorBox("Spel", "File not found."); }},
    };
    const WithIconButtonsStyle iconButtons;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoxLook look;
        const auto seen = WithBoxes(row.show, [&](QMessageBox& box) {
            const QList<QAbstractButton*> buttons = box.buttons();
            look.buttons = static_cast<int>(buttons.size());
            if (!buttons.empty()) {
                QAbstractButton* button = buttons.front();
                const QRect onBox(button->mapTo(&box, QPoint(0, 0)), button->size());
                look.buttonCentreFromBoxCentre = onBox.center().x() - box.rect().center().x();
                look.buttonHasIcon = !button->icon().isNull();
            }
            const QRect screen = box.screen()->availableGeometry();
            look.boxCentreFromScreenCentre = box.frameGeometry().center() - screen.center();
            PressKey(Qt::Key_Return)(box);
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(look.buttons, 1);
        EXPECT_LE(std::abs(look.buttonCentreFromBoxCentre), 1);
        EXPECT_FALSE(look.buttonHasIcon);
        EXPECT_LE(look.boxCentreFromScreenCentre.manhattanLength(), 2);
    }
}

TEST(MessageBoxLook, wrapsALongTextAtHalfTheScreenWidthAndKeepsAShortOneSmall) {
    const QString rules = QStringLiteral(
        "Klik op een letter om te raden welke letters er in het woord staan. Elke goede "
        "letter levert tien punten op voor elke plaats waar hij staat, en een letter die "
        "nergens in het woord staat telt als een fout. Bij zes fouten begint het volgende "
        "woord, en ook een heel geraden woord geeft een nieuw woord.");
    struct Row {
        const char* name;
        std::function<void()> show;
        bool wraps;
    };
    const Row rows[] = {
        {"the rules fill lines up to the wrap width",
         [&] { ShowInformationBox(rules, InformationButton::Ok); }, true},
        {"a short message keeps its box small",
         [] { ShowInformationBox("Goed geraden!", InformationButton::Ok); }, false},
        {"a short error keeps its box small", [] { ShowErrorBox("Spel", "File not found."); },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int wrap = 0, labelWidth = 0, boxWidth = 0, usedWidth = 0, longestWord = 0;
        bool allShown = false;
        const auto seen = WithBoxes(row.show, [&](QMessageBox& box) {
            const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            wrap = WrapWidth(box.screen()->geometry().width());
            labelWidth = label->width();
            boxWidth = box.width();
            const QFontMetrics metrics(label->font());
            const QRect used =
                metrics.boundingRect(QRect(0, 0, wrap, 100000), Qt::TextWordWrap, label->text());
            usedWidth = used.width();
            for (const QString& word : label->text().split(u' '))
                longestWord = std::max(longestWord, metrics.horizontalAdvance(word + u' '));
            allShown = label->height() >= (row.wraps ? used.height() : metrics.height()) &&
                       box.rect().contains(QRect(label->mapTo(&box, QPoint(0, 0)), label->size()));
            PressKey(Qt::Key_Return)(box);
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(allShown) << "the box shows the whole text";
        if (row.wraps) {
            EXPECT_EQ(labelWidth, wrap);
            EXPECT_GT(usedWidth, wrap - longestWord) << "the lines fill the width";
        } else {
            EXPECT_LT(labelWidth, wrap / 2);
            EXPECT_LT(boxWidth, wrap);
        }
    }
}

} // namespace
