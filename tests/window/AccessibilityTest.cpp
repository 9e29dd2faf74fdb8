#include "MessageBoxes.h"
#include "TForm1.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

namespace {

struct Announcement {
    QAccessible::Event type;
    QObject* object;
    QString description;
};

std::vector<Announcement>* Heard = nullptr;

void Record(QAccessibleEvent* event) {
    if (!Heard || event->type() != QAccessible::DescriptionChanged)
        return;
    QAccessibleInterface* iface = event->accessibleInterface();
    Heard->push_back({event->type(), event->object(),
                      iface ? iface->text(QAccessible::Description) : QString()});
}

// The window as a screen reader meets it: accessibility switched on as an
// assistive technology would, with every description change recorded.
class AccessibilityTest : public WindowFixture {
protected:
    void SetUp() override {
        // Qt hands events to an update handler only while accessibility is on,
        // which the headless platform leaves to its platform integration.
        accessibility_ = QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(accessibility_, nullptr);
        Heard = &heard_;
        QAccessible::installUpdateHandler(Record);
        accessibility_->setActive(true);
        ASSERT_TRUE(QAccessible::isActive());
    }
    void TearDown() override {
        if (accessibility_)
            accessibility_->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        Heard = nullptr;
    }

    static QString Description(const QWidget* widget) {
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
        return iface ? iface->text(QAccessible::Description) : QString();
    }
    TButton* Focused() const { return dynamic_cast<TButton*>(form_->focusWidget()); }
    std::vector<Announcement> HeardFrom(const QObject* object) const {
        std::vector<Announcement> found;
        for (const Announcement& a : heard_)
            if (a.object == object)
                found.push_back(a);
        return found;
    }
    // Every letter button but the focused one tells only whether it was tried,
    // exactly as its caption is underlined.
    void ExpectRestingLettersFollowTheirCaptions() const {
        for (TButton* button : form_->LetterButtonsInOrder()) {
            if (button == form_->focusWidget())
                continue;
            SCOPED_TRACE(button->objectName().toStdString());
            const QString expected = button->font().underline()
                                         ? button->text() + ", al geprobeerd"
                                         : "Raadt de letter " + button->text();
            EXPECT_EQ(Description(button), expected);
        }
    }
    void FocusTheWordBox() {
        for (int i = 0; i < 27; ++i)
            Key(Qt::Key_Tab);
        ASSERT_EQ(form_->focusWidget(), form_->TeRadenWoord);
    }

    // Key by key, also characters that have no key of their own on the test keyboard.
    void TypeIntoTheWordBox(const QString& text) {
        for (QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(form_->TeRadenWoord, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, form_->TeRadenWoord, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }

    QPlatformAccessibility* accessibility_ = nullptr;
    std::vector<Announcement> heard_;
};

TEST_F(AccessibilityTest, everyGuessIsHeardOnceOnTheFocusedButton) {
    StartWith("kaas");
    struct Guess {
        const char* name;
        TButton* TForm1::*button; // null: Space on the focused button
        const char* heard;
    };
    const Guess guesses[] = {
        {"a hit", &TForm1::ButtonK,
         "K, al geprobeerd. Woord: k, punt, punt, punt. Score 10. Fouten 0."},
        {"a hit at two positions", &TForm1::ButtonA,
         "A, al geprobeerd. Woord: k, a, a, punt. Score 30. Fouten 0."},
        {"a repeated hit", nullptr, "A, al geprobeerd. Woord: k, a, a, punt. Score 50. Fouten 0."},
        {"a miss", &TForm1::ButtonE, "E, al geprobeerd. Woord: k, a, a, punt. Score 50. Fouten 1."},
        {"a repeated miss", nullptr, "E, al geprobeerd. Woord: k, a, a, punt. Score 50. Fouten 2."},
        {"a miss on a letter clicked before", &TForm1::ButtonK,
         "K, al geprobeerd. Woord: k, a, a, punt. Score 60. Fouten 2."},
    };
    for (const Guess& guess : guesses) {
        SCOPED_TRACE(guess.name);
        heard_.clear();
        if (guess.button)
            Click(form_.get()->*guess.button);
        else
            Key(Qt::Key_Space);
        TButton* focused = Focused();
        ASSERT_NE(focused, nullptr);
        if (guess.button) {
            EXPECT_EQ(focused, form_.get()->*guess.button);
        }
        EXPECT_EQ(Description(focused), guess.heard);
        const auto onFocus = HeardFrom(focused);
        ASSERT_EQ(onFocus.size(), 1u) << "one description change per guess";
        EXPECT_EQ(onFocus[0].description, guess.heard);
        ExpectRestingLettersFollowTheirCaptions();
    }
}

TEST_F(AccessibilityTest, theBoxesAreSpokenAsASightedPlayerReadsThem) {
    struct Case {
        const char* name;
        QString typed;
        const char* word;
    };
    const Case cases[] = {
        {"capital, space, dash and digit", "A b-1", "hoofdletter A, spatie, b, streepje, 1"},
        {"accented letter and comma", QStringLiteral("é,"), "é, komma"},
        {"empty box", "", "leeg"},
        {"long box", QString(35, 'a'),
         "a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, "
         "a, a, en nog 5 tekens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith("kaas");
        FocusTheWordBox();
        Key(Qt::Key_Backspace);
        TypeIntoTheWordBox(c.typed);
        Click(form_->ButtonZ);
        EXPECT_EQ(Description(form_->ButtonZ),
                  QStringLiteral("Z, al geprobeerd. Woord: %1. Score 0. Fouten 1.").arg(c.word));
    }
}

TEST_F(AccessibilityTest, afterAnEndOfWordOnlyTheClickedLetterReadsAsTriedAndTheNewWordIsHeard) {
    struct Ending {
        const char* name;
        std::vector<TButton * TForm1::*> before;
        TButton* TForm1::*last;
        const char* heard;
    };
    const Ending endings[] = {
        {"completed word",
         {&TForm1::ButtonK, &TForm1::ButtonA},
         &TForm1::ButtonS,
         "S, al geprobeerd. Woord: punt, punt, punt, punt. Score 40. Fouten leeg."},
        {"sixth fault",
         {&TForm1::ButtonB, &TForm1::ButtonC, &TForm1::ButtonD, &TForm1::ButtonE, &TForm1::ButtonF},
         &TForm1::ButtonG,
         "G, al geprobeerd. Woord: punt, punt, punt, punt. Score 0. Fouten leeg."},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        StartWith("kaas");
        for (TButton* TForm1::*button : ending.before)
            Click(form_.get()->*button);
        for (TButton* TForm1::*button : ending.before)
            EXPECT_TRUE(Description(form_.get()->*button).contains(", al geprobeerd"));
        ExpectRestingLettersFollowTheirCaptions();

        heard_.clear();
        TButton* last = form_.get()->*ending.last;
        const auto seen = WithBoxes([&] { Click(last); }, PressKey(Qt::Key_Return));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(form_->focusWidget(), last);
        EXPECT_EQ(Description(last), ending.heard);
        const auto onLast = HeardFrom(last);
        ASSERT_EQ(onLast.size(), 1u) << "the reset adds no change of its own";
        EXPECT_EQ(onLast[0].description, ending.heard);
        for (TButton* TForm1::*button : ending.before) {
            TButton* earlier = form_.get()->*button;
            EXPECT_EQ(Description(earlier), "Raadt de letter " + earlier->text());
        }
        ExpectRestingLettersFollowTheirCaptions();
    }
}

TEST_F(AccessibilityTest, theWindowIsANamedFrameWhoseClientHoldsTheControls) {
    StartWith("kaas");
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(form_.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Raad het woord spel");
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(frame->parent(), application);
    EXPECT_GE(application->indexOfChild(frame), 0);

    ASSERT_EQ(frame->childCount(), 1);
    QAccessibleInterface* client = frame->child(0);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->object(), form_->Client());
    EXPECT_EQ(client->parent(), frame);
    EXPECT_EQ(frame->indexOfChild(client), 0);
    EXPECT_EQ(client->childCount(), 34);

    struct Control {
        const char* name;
        QWidget* widget;
        QAccessible::Role role;
        const char* accessibleName;
    };
    const Control controls[] = {
        {"a letter button", form_->ButtonK, QAccessible::Button, "K"},
        {"the word box", form_->TeRadenWoord, QAccessible::EditableText, "Raad Het Woord"},
        {"the rules button", form_->ButtonSpelregels, QAccessible::Button, "Spelregels"},
        {"a label", form_->Label1, QAccessible::StaticText, "Aantal fouten:"},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control.widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), control.role);
        EXPECT_EQ(iface->text(QAccessible::Name), control.accessibleName);
        EXPECT_EQ(iface->parent(), client) << "one level between a control and the frame";
        const int index = client->indexOfChild(iface);
        ASSERT_GE(index, 0);
        EXPECT_EQ(client->child(index), iface);
        const QPoint centre = iface->rect().center();
        EXPECT_EQ(frame->childAt(centre.x(), centre.y()), client);
        EXPECT_EQ(client->childAt(centre.x(), centre.y()), iface);
    }
    EXPECT_EQ(frame->focusChild(), QAccessible::queryAccessibleInterface(form_->ButtonA));
}

} // namespace
