#include "MessageBoxes.h"
#include "TForm1.h"
#include "WindowFixture.h"

#include "AccessibleText.h"
#include "Announcer.h"
#include "BoundedTextCalls.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

namespace {

// One event with its role and texts copied on arrival, because the interface may answer
// differently by the time a test looks. The object pointer serves for comparing addresses and is
// not followed.
struct Announcement {
    QAccessible::Event type;
    QObject* object;
    QAccessible::Role role;
    QString name;
    QString description;
};

// The running test's list, or null outside a test, in which case Record drops the event. It is
// global because the handler carries no context of its own.
std::vector<Announcement>* Heard = nullptr;

void Record(QAccessibleEvent* event) {
    // While accessibility is off no bridge tells anyone; Qt 6.8 hands the events on all the same.
    if (!Heard || !QAccessible::isActive())
        return;
    // Qt 6.11 (not 6.8) also tells of an object as it is destroyed: it is half gone, so it is
    // asked nothing.
    if (event->type() == QAccessible::ObjectDestroyed) {
        Heard->push_back({event->type(), event->object(), QAccessible::NoRole, {}, {}});
        return;
    }
    QAccessibleInterface* iface = event->accessibleInterface();
    Heard->push_back({event->type(), event->object(), iface ? iface->role() : QAccessible::NoRole,
                      iface ? iface->text(QAccessible::Name) : QString(),
                      iface ? iface->text(QAccessible::Description) : QString()});
}

// The window as a screen reader meets it: accessibility switched on as an
// assistive technology would, with every event recorded.
class AccessibilityTest : public WindowFixture {
protected:
    void SetUp() override {
        // Qt hands events to an update handler only while accessibility is on,
        // which the headless platform leaves to its platform integration.
        accessibility_ = QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(accessibility_, nullptr);
        // The list and the handler are in place before setActive(true), so whatever the switch
        // itself raises is recorded too.
        Heard = &heard_;
        QAccessible::installUpdateHandler(Record);
        accessibility_->setActive(true);
        ASSERT_TRUE(QAccessible::isActive());
    }
    void TearDown() override {
        // googletest runs TearDown even after a fatal failure in SetUp, so the pointer can still
        // be null here.
        if (accessibility_)
            accessibility_->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        // heard_ is destroyed before the base fixture's members, so no event may find its way to
        // it after this point.
        Heard = nullptr;
    }

    // As the fixture starts, and then what the start has to say is said.
    void Start(const std::string* wordList) {
        WindowFixture::Start(wordList);
        QApplication::processEvents();
    }
    // Hides the base fixture's StartWith in the same way as Start. Calling the base version
    // directly would leave the start's announcement waiting, to turn up among those of the first
    // guess.
    void StartWith(const std::string& word) {
        WindowFixture::StartWith(word);
        QApplication::processEvents();
    }

    static QString Description(const QWidget* widget) {
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
        return iface ? iface->text(QAccessible::Description) : QString();
    }
    TButton* Focused() const { return dynamic_cast<TButton*>(form_->focusWidget()); }
    // What a screen reader speaks as announcements: objects of role
    // Notification that appear, in order.
    QStringList Notifications() const {
        QStringList spoken;
        for (const Announcement& a : heard_)
            if (a.type == QAccessible::ObjectShow && a.role == QAccessible::Notification)
                spoken << a.name;
        return spoken;
    }
    std::vector<Announcement> DescriptionChangesOf(const QObject* object) const {
        std::vector<Announcement> found;
        for (const Announcement& a : heard_)
            if (a.type == QAccessible::DescriptionChanged && a.object == object)
                found.push_back(a);
        return found;
    }
    // Every letter button tells only whether it was tried, exactly as its
    // caption is underlined; the focused one as well.
    void ExpectLettersFollowTheirCaptions() const {
        for (TButton* button : form_->LetterButtonsInOrder()) {
            SCOPED_TRACE(button->objectName().toStdString());
            const QString expected = button->font().underline()
                                         ? button->text() + ", al geprobeerd"
                                         : "Raadt de letter " + button->text();
            EXPECT_EQ(Description(button), expected);
        }
    }
    void FocusTheWordBox() {
        TabToTheWordBox();
        ASSERT_EQ(form_->focusWidget(), form_->TeRadenWoord);
    }

    // Key by key, also characters that have no key of their own on the test keyboard.
    void TypeIntoTheWordBox(const QString& text) {
        for (QChar c : text) {
            // The keys go straight to the word box, whatever has the focus. ASCII has a key to
            // click; a character such as U+00E9 is sent as the text of an unknown key.
            if (c.unicode() < 0x80)
                QTest::keyClick(form_->TeRadenWoord, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, form_->TeRadenWoord, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }

    enum class Press { Click, Space, Enter };
    // A click presses the letter; Space and Enter press it once it has the focus.
    void Guess(TButton* letter, Press press) {
        if (press == Press::Click) {
            Click(letter);
            return;
        }
        // The focus is set directly, so a letter can be pressed by key without tabbing to it from
        // wherever the last guess left off.
        letter->setFocus(Qt::TabFocusReason);
        Key(press == Press::Space ? Qt::Key_Space : Qt::Key_Return);
    }

    // Borrowed from Qt's platform integration and not deleted here.
    QPlatformAccessibility* accessibility_ = nullptr;
    // Filled by Record through Heard. Tests clear it just before the action whose events they want
    // to see.
    std::vector<Announcement> heard_;
};

TEST_F(AccessibilityTest, everyGuessIsAnnouncedOnceWithItsOutcomeWhileTheFocusStays) {
    StartWith("kaas");
    struct Case {
        const char* name;
        TButton* TForm1::*letter;
        Press press;
        const char* heard;
    };
    // The rows are one game and depend on their order. A hit earns ten points for each position of
    // the letter, also when repeated: k gives 10, a twice makes 30, a again 50, k again 60. A miss
    // leaves the score alone and counts as a fault each time, so a repeated e makes 2 and z makes
    // 3.
    const Case cases[] = {
        {"a hit", &TForm1::ButtonK, Press::Click, "k: k, punt, punt, punt. Score 10."},
        {"a hit at two positions, by Space", &TForm1::ButtonA, Press::Space,
         "a: k, a, a, punt. Score 30."},
        {"a repeated hit rescores, by Enter", &TForm1::ButtonA, Press::Enter,
         "a: k, a, a, punt. Score 50."},
        {"a miss", &TForm1::ButtonE, Press::Click, "e: niet in het woord. 1 fout."},
        {"a repeated miss, by Space", &TForm1::ButtonE, Press::Space,
         "e: niet in het woord. 2 fouten."},
        {"a hit on a letter tried before, by Enter", &TForm1::ButtonK, Press::Enter,
         "k: k, a, a, punt. Score 60."},
        {"another miss", &TForm1::ButtonZ, Press::Enter, "z: niet in het woord. 3 fouten."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TButton* letter = form_.get()->*c.letter;
        // Emptied for each row, so that the comparison below demands exactly one notification for
        // this guess.
        heard_.clear();
        Guess(letter, c.press);
        EXPECT_EQ(Notifications(), QStringList{c.heard});
        EXPECT_EQ(Focused(), letter);
        EXPECT_EQ(Description(letter), letter->text() + ", al geprobeerd");
        // A first try changes the description once and a repeat need not change it at all, so both
        // 0 and 1 are accepted. More would make a screen reader repeat itself.
        EXPECT_LE(DescriptionChangesOf(letter).size(), 1u);
        ExpectLettersFollowTheirCaptions();
    }
}

TEST_F(AccessibilityTest, theAnnouncerIsANotificationOfTheFrameThatNoPlayerSees) {
    StartWith("kaas");
    TAnnouncer* found = nullptr;
    // Looks among the form's direct children by type; an announcer placed deeper, for instance
    // inside the client area, would not be found.
    for (QObject* child : form_->children())
        if (auto* announcer = dynamic_cast<TAnnouncer*>(child))
            found = announcer;
    ASSERT_NE(found, nullptr);
    TAnnouncer& announcer = *found;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&announcer);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Notification);
    EXPECT_EQ(iface->parent(), QAccessible::queryAccessibleInterface(form_.get()));
    EXPECT_TRUE(announcer.isVisible()) << "the start is told";
    EXPECT_EQ(announcer.Text(), "Nieuw woord, 4 letters.");
    EXPECT_EQ(announcer.focusPolicy(), Qt::NoFocus);
    // Shown, it changes nothing a sighted player sees.
    const QImage unannounced = form_->grab().toImage();
    // Announcing between two grabs of the window shows that even a visible announcer leaves the
    // pixels as they were.
    announcer.Announce("Zie je niet.");
    EXPECT_EQ(form_->grab().toImage(), unannounced);

    Click(form_->ButtonK);
    EXPECT_TRUE(announcer.isVisible());
    EXPECT_EQ(iface->text(QAccessible::Name), "k: k, punt, punt, punt. Score 10.");
    EXPECT_TRUE(announcer.testAttribute(Qt::WA_TransparentForMouseEvents));
    // A product of at most 1 allows a single pixel or an empty size.
    EXPECT_LE(announcer.width() * announcer.height(), 1);
    EXPECT_EQ(form_->focusWidget(), form_->ButtonK);
    // The same text again is raised again.
    heard_.clear();
    // Notifications counts ObjectShow events, so the second call has to raise a new one although
    // neither the text nor the visibility differs. If equal texts were skipped, one entry would be
    // missing here.
    announcer.Announce("Nog eens.");
    announcer.Announce("Nog eens.");
    EXPECT_EQ(Notifications(), (QStringList{"Nog eens.", "Nog eens."}));
    EXPECT_EQ(announcer.Text(), "Nog eens.");
    // The window's one Tab chain runs past every control and never through it.
    for (int i = 0; i < 40; ++i) {
        // The client area has 34 children, so 40 Tabs go round the whole chain at least once. The
        // assertion stops at the first Tab that lands on the announcer.
        Key(Qt::Key_Tab);
        ASSERT_NE(form_->focusWidget(), &announcer);
    }
}

TEST_F(AccessibilityTest, theBoxesAreSpokenAsASightedPlayerReadsThem) {
    struct Case {
        const char* name;
        QString typed;
        const char* word;
    };
    // The guess writes k over the first character of what was typed, so "A b-1" is spoken as "k
    // b-1". An emptied box stays empty, though the hit still scores. Of 35 characters the first 30
    // are spelled and the other 5 are only counted.
    const Case cases[] = {
        {"capital, space, dash and digit", "A b-1", "k, spatie, b, streepje, 1"},
        {"accented letter and comma", QStringLiteral("\u00e9,"), "k, komma"},
        {"empty box", "", "leeg"},
        {"long box", QString(35, 'a'),
         "k, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, "
         "a, a, en nog 5 tekens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row begins a new game, which is why the score is 10 every time.
        StartWith("kaas");
        FocusTheWordBox();
        // Arriving by Tab leaves the whole text selected, so a single Backspace empties the box;
        // the "empty box" row depends on that.
        Key(Qt::Key_Backspace);
        TypeIntoTheWordBox(c.typed);
        heard_.clear();
        Click(form_->ButtonK);
        EXPECT_EQ(Notifications(), QStringList{QStringLiteral("k: %1. Score 10.").arg(c.word)});
        EXPECT_EQ(Description(form_->TeRadenWoord),
                  QStringLiteral("Het te raden woord: %1").arg(c.word));
    }
}

TEST_F(AccessibilityTest, theWordBoxDescriptionSpellsWhatItShowsAfterEveryChange) {
    StartWith("kaas");
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* described;
    };
    // The steps build on one another within one game: each starts from the text and the focus the
    // previous one left. The first does nothing, so that the description is also checked before
    // any change.
    const Step steps[] = {
        {"a new word", [] {}, "Het te raden woord: punt, punt, punt, punt"},
        {"a guess", [this] { Click(form_->ButtonA); }, "Het te raden woord: punt, a, a, punt"},
        {"typing",
         [this] {
             FocusTheWordBox();
             // End drops the selection that tabbing made. Without it X would replace the text, not
             // follow it.
             Key(Qt::Key_End);
             TypeIntoTheWordBox("X");
         },
         "Het te raden woord: punt, a, a, punt, hoofdletter X"},
        {"deleting", [this] { Key(Qt::Key_Backspace); }, "Het te raden woord: punt, a, a, punt"},
        {"the next word",
         [this] {
             // The a's were guessed earlier, so k and s complete the word and bring up a message
             // box, which Return closes. The description must then already be that of the next
             // word.
             WithBoxes(
                 [this] {
                     Click(form_->ButtonK);
                     Click(form_->ButtonS);
                 },
                 PressKey(Qt::Key_Return));
         },
         "Het te raden woord: punt, punt, punt, punt"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(Description(form_->TeRadenWoord), step.described);
    }
}

TEST_F(AccessibilityTest, anEndOfWordIsAnnouncedBeforeItsBoxAndTheNewWordAfterIt) {
    struct Ending {
        const char* name;
        QString typed; // into the word box before the guesses
        std::vector<TButton * TForm1::*> before;
        TButton* TForm1::*last;
        const char* outcome;
        const char* box;
    };
    // The first word earns 10 for k, 20 for a and 10 for s, so 40. Five misses come before the g
    // that makes six. In the last row z is a miss, yet the word counts as guessed because the box
    // already reads "kaas"; the outcome then adds the word and a score of 0, as no letter earned
    // points.
    const Ending endings[] = {
        {"completed word",
         "",
         {&TForm1::ButtonK, &TForm1::ButtonA},
         &TForm1::ButtonS,
         "s: k, a, a, s. Score 40.",
         "Goed geraden! Nu het volgende woord..."},
        {"sixth fault",
         "",
         {&TForm1::ButtonB, &TForm1::ButtonC, &TForm1::ButtonD, &TForm1::ButtonE, &TForm1::ButtonF},
         &TForm1::ButtonG,
         "g: niet in het woord. 6 fouten.",
         "Jammer! Je hebt 6 fouten! Ga door met het volgende woord..."},
        {"a fault that completes the word the player typed",
         "kaas",
         {},
         &TForm1::ButtonZ,
         "z: niet in het woord. 1 fout. Woord: k, a, a, s. Score 0.",
         "Goed geraden! Nu het volgende woord..."},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        StartWith("kaas");
        if (!ending.typed.isEmpty()) {
            // Typing replaces the text that Tab selected, so the box holds exactly the typed word
            // and no dots after it.
            FocusTheWordBox();
            TypeIntoTheWordBox(ending.typed);
        }
        for (TButton* TForm1::*button : ending.before)
            Click(form_.get()->*button);

        // Cleared after the preparing guesses, so that what follows belongs to the last one.
        heard_.clear();
        QStringList heardAtTheBox;
        TButton* last = form_.get()->*ending.last;
        const auto seen = WithBoxes([&] { Click(last); },
                                    [&](QMessageBox& box) {
                                        // A copy taken while the message box is open. Finding the
                                        // outcome here, and the new word only in the later list,
                                        // is what proves the order.
                                        heardAtTheBox = Notifications();
                                        PressKey(Qt::Key_Return)(box);
                                    });
        // Has to be fatal, because seen[0] is read next.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, ending.box);
        EXPECT_EQ(heardAtTheBox, QStringList{ending.outcome});
        EXPECT_EQ(Notifications(), (QStringList{ending.outcome, "Nieuw woord, 4 letters."}));
        EXPECT_EQ(form_->focusWidget(), last);
        // The last letter still reads as tried although a new word has begun. The check after it
        // compares every letter with its own caption, so it doesn't fix which earlier marks
        // remain.
        EXPECT_EQ(Description(last), last->text() + ", al geprobeerd");
        ExpectLettersFollowTheirCaptions();
    }
}

TEST_F(AccessibilityTest, theStartTellsTheWordsLengthOnceTheWindowIsActive) {
    StartWith("kaas");
    EXPECT_EQ(Notifications(), QStringList{"Nieuw woord, 4 letters."});
    // Drops the start's announcement, so that activating the window again has to add nothing at
    // all.
    heard_.clear();
    form_->activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(Notifications().isEmpty()) << "told once, not at every activation";
}

// Qt's bridge comes on only once the accessibility bus has answered, which on a loaded desktop can
// be after the window opened, took the focus and told the new word to nobody.
TEST_F(AccessibilityTest, aScreenReaderThatComesOnLateHearsTheWindowItsFocusAndWhatItMissedOnce) {
    const auto on = [this] { accessibility_->setActive(true); };
    const auto off = [this] { accessibility_->setActive(false); };
    struct Case {
        const char* name;
        std::function<void()> steps; // accessibility is off as they begin
        QStringList told;
    };
    const Case cases[] = {
        {"on before the window opened: what the start itself tells",
         [&] {
             on();
             StartWith("kaas");
         },
         {"the window", "focus A", "notification Nieuw woord, 4 letters."}},
        {"on once the window is open, active and focused: the same",
         [&] {
             StartWith("kaas");
             on();
         },
         {"the window", "focus A", "notification Nieuw woord, 4 letters."}},
        {"off for a guess and on again: the guess is told, the start is not told again",
         [&] {
             on();
             StartWith("kaas");
             heard_.clear();
             off();
             Click(form_->ButtonK);
             on();
         },
         {"the window", "focus K", "notification k: k, punt, punt, punt. Score 10."}},
        {"the focus moved before the telling: Qt tells the new one",
         [&] {
             StartWith("kaas");
             on();
             form_->ButtonB->setFocus(Qt::TabFocusReason);
         },
         {"focus B", "the window", "notification Nieuw woord, 4 letters."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form_.reset();
        off();
        heard_.clear();
        c.steps();
        QApplication::processEvents();
        QStringList told;
        for (const Announcement& a : heard_) {
            if (a.type == QAccessible::StateChanged && a.object == form_.get())
                told << "the window";
            else if (a.type == QAccessible::Focus)
                told << "focus " + a.name;
            else if (a.type == QAccessible::ObjectShow && a.role == QAccessible::Notification)
                told << "notification " + a.name;
        }
        EXPECT_EQ(told.join(" | ").toStdString(), c.told.join(" | ").toStdString());
        heard_.clear();
        QApplication::processEvents();
        EXPECT_TRUE(heard_.empty()) << "told once";
    }
}

TEST_F(AccessibilityTest, withoutAWordListTheStartAndEveryGuessSayWhatIsWrong) {
    std::vector<QString> descriptions;
    // Start itself brings up the box, so it runs inside WithBoxes, which reads the description and
    // then closes the box with Return.
    WithBoxes([this] { Start(nullptr); },
              [&](QMessageBox& box) {
                  descriptions.push_back(box.accessibleDescription());
                  PressKey(Qt::Key_Return)(box);
              });
    // The message names the current directory, so this text matches only as long as the test
    // hasn't changed directory since the start.
    const QString problem =
        QStringLiteral("Lexiwoord.txt niet gevonden in %1.").arg(QDir::currentPath());
    // Comparing the whole list also checks that just one box appeared.
    EXPECT_EQ(descriptions, std::vector<QString>{problem});
    EXPECT_EQ(Notifications(), QStringList{"Geen woordenlijst, dus geen spel. " + problem});
    // K comes twice, so a repeated guess is shown to give the same explanation again and not
    // silence.
    for (TButton* letter : {form_->ButtonK, form_->ButtonK, form_->ButtonZ}) {
        heard_.clear();
        Click(letter);
        EXPECT_EQ(Notifications(), QStringList{"Geen woordenlijst, dus geen spel. " + problem});
    }
}

TEST_F(AccessibilityTest, theEndOfWordMessagesAreReadWithoutTheirDots) {
    StartWith("kaas");
    QStringList read;
    QStringList shown;
    const auto seen = WithBoxes(
        [this] {
            // One run through both endings: k, a and s complete the first word, then b to g are
            // six misses on the second. That the sixth brings the box shows that faults are
            // counted afresh for each word.
            for (TButton* letter :
                 {form_->ButtonK, form_->ButtonA, form_->ButtonS, form_->ButtonB, form_->ButtonC,
                  form_->ButtonD, form_->ButtonE, form_->ButtonF, form_->ButtonG})
                Click(letter);
        },
        [&](QMessageBox& box) {
            // The object name Qt itself gives to the text label inside a QMessageBox.
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            shown << label->text();
            read << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            PressKey(Qt::Key_Return)(box);
        });
    EXPECT_EQ(shown, (QStringList{"Goed geraden! Nu het volgende woord...",
                                  "Jammer! Je hebt 6 fouten! Ga door met het volgende woord..."}));
    // The three closing dots are read as a single full stop, while the label on the screen keeps
    // all three.
    EXPECT_EQ(read, (QStringList{"Goed geraden! Nu het volgende woord.",
                                 "Jammer! Je hebt 6 fouten! Ga door met het volgende woord."}));
}

TEST_F(AccessibilityTest, typingIntoTheWordBoxIsToldOnceTheTypingStops) {
    StartWith("kaas");
    FocusTheWordBox();
    heard_.clear();
    // Replaces the selected dots, so the box holds just "ka". The check after it runs without
    // waiting, before the pause that ends the typing.
    TypeIntoTheWordBox("ka");
    EXPECT_TRUE(Notifications().isEmpty()) << "nothing while the player types";
    // The wait must be longer than the pause after which the window tells what was typed; a longer
    // pause there needs a longer wait here.
    QTest::qWait(1000);
    EXPECT_EQ(Notifications(), QStringList{"Het te raden woord: k, a"});
    // A guess soon after typing tells its own outcome only.
    heard_.clear();
    TypeIntoTheWordBox("a");
    // Clicked before that pause is over. The wait that follows gives the pending text time to
    // appear, so its absence shows that the guess cancelled it.
    Click(form_->ButtonB);
    QTest::qWait(1000);
    EXPECT_EQ(Notifications(), QStringList{"b: niet in het woord. 1 fout."});
}

TEST_F(AccessibilityTest, everyTextCallOnEveryBoxAndLabelAnswersAtEveryEdge) {
    StartWith("kaas");
    // A text far longer than a word, as the player may paste it.
    form_->TeRadenWoord->SetTextBytes(std::string(1000000, '.'));
    QApplication::processEvents();
    const QWidget* controls[] = {form_->Scorebox,   form_->TeRadenWoord, form_->AantalFouten,
                                 form_->ScoreLabel, form_->NaamSpel,     form_->Label1};
    const QAccessible::TextBoundaryType boundaries[] = {
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    for (const QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control));
        ASSERT_NE(iface, nullptr);
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        const int count = text->characterCount();
        EXPECT_EQ(text->text(0, count).size(), count);
        EXPECT_EQ(text->selectionCount(), 0);
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        for (int offset : {-1, 0, 1, count - 1, count, count + 1, 1000000}) {
            for (QAccessible::TextBoundaryType boundary : boundaries) {
                int start = 0;
                int end = 0;
                for (const QString& found :
                     {text->textBeforeOffset(offset, boundary, &start, &end),
                      text->textAtOffset(offset, boundary, &start, &end),
                      text->textAfterOffset(offset, boundary, &start, &end)}) {
                    EXPECT_LE(found.size(), count);
                    EXPECT_GE(start, -1);
                    EXPECT_LE(end, count);
                }
            }
            int start = 0;
            int end = 0;
            // No attributes: one run over the whole text, and none outside it.
            const bool inside = offset >= 0 && offset <= count;
            EXPECT_TRUE(text->attributes(offset, &start, &end).isEmpty());
            EXPECT_EQ(start, inside ? 0 : -1);
            EXPECT_EQ(end, inside ? count : -1);
            // Nothing is selected, so no index names a selection.
            text->selection(offset, &start, &end);
            EXPECT_EQ(start, -1);
            EXPECT_EQ(end, -1);
            // A character's bounds lie on its control; past the text there are none.
            const QRect bounds = text->characterRect(offset);
            if (offset < 0 || offset >= count) {
                EXPECT_TRUE(bounds.isNull()) << offset;
            } else if (!bounds.isNull()) {
                EXPECT_TRUE(onScreen.contains(bounds)) << offset;
            }
            EXPECT_EQ(text->text(offset, 1000000).size(),
                      offset < 0 ? count : std::max(0, count - offset));
        }
    }
    // The word box's word at the end is its last, whatever its length.
    int start = 0;
    int end = 0;
    QAccessibleTextInterface* word =
        QAccessible::queryAccessibleInterface(form_->TeRadenWoord)->textInterface();
    EXPECT_EQ(word->textAtOffset(1000000, QAccessible::WordBoundary, &start, &end).size(), 1000000);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1000000);
}

TEST_F(AccessibilityTest, aScreenReaderSelectsMovesAndEditsInTheBoxesAsThePlayerDoes) {
    StartWith("kaas");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(form_->TeRadenWoord);
    QAccessibleTextInterface* text = iface->textInterface();
    QAccessibleEditableTextInterface* editor = iface->editableTextInterface();
    ASSERT_NE(editor, nullptr);
    int start = 0;
    int end = 0;
    // The first argument is the index of the selection, the others a start and an end that is not
    // included, so two characters are selected.
    text->setSelection(0, 1, 3);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
    EXPECT_EQ(text->selectionCount(), 1);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
    text->setCursorPosition(-1);
    EXPECT_EQ(text->cursorPosition(), 4) << "-1 is the end";
    // The box shows four dots, so a position past the end is brought back to 4.
    text->setCursorPosition(1000000);
    EXPECT_EQ(text->cursorPosition(), 4);
    // Inserted after the first of four dots, which gives one dot, xy and three dots. Deleting from
    // 1 up to 3 then takes out just x and y.
    editor->insertText(1, "xy");
    EXPECT_EQ(Word(), ".xy...");
    editor->deleteText(1, 3);
    EXPECT_EQ(Word(), "....");
    // An end past the text is cut to its length, so this replaces everything.
    editor->replaceText(0, 1000000, "kaas");
    EXPECT_EQ(Word(), "kaas");
    EXPECT_EQ(iface->text(QAccessible::Value), "kaas");
    editor->deleteText(1000000, 1000001);
    EXPECT_EQ(Word(), "kaas") << "nothing lies past the end";
    // The score box reads as its whole value.
    editor->replaceText(0, 4, "....");
    Click(form_->ButtonK);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form_->Scorebox)->text(QAccessible::Value),
              "10");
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
    // Parent and child must agree in both directions, or a reader walking down from the
    // application would miss the window.
    EXPECT_GE(application->indexOfChild(frame), 0);

    // The client area and the announcer; no scroll bar while the window shows all.
    ASSERT_EQ(frame->childCount(), 2);
    EXPECT_EQ(frame->child(1)->role(), QAccessible::Notification);
    QAccessibleInterface* client = frame->child(0);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->object(), form_->Client());
    EXPECT_EQ(client->parent(), frame);
    EXPECT_EQ(frame->indexOfChild(client), 0);
    // An exact count, so adding or removing a control in the client area means changing it here.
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
        // Fatal because the index is used in child() next.
        ASSERT_GE(index, 0);
        EXPECT_EQ(client->child(index), iface);
        // Accessible rectangles are in screen coordinates. Each childAt call goes down one level:
        // the frame answers with its client, and the client with the control.
        const QPoint centre = iface->rect().center();
        EXPECT_EQ(frame->childAt(centre.x(), centre.y()), client);
        EXPECT_EQ(client->childAt(centre.x(), centre.y()), iface);
    }
    // The frame looks through the client area and names the focused control itself.
    EXPECT_EQ(frame->focusChild(), QAccessible::queryAccessibleInterface(form_->ButtonA));
}

TEST_F(AccessibilityTest, theScrollBarsAreChildrenOfTheFrameWhileTheWindowShowsThem) {
    StartWith("kaas");
    const QSize full = form_->size();
    struct Case {
        const char* name;
        QSize size;
        std::vector<Qt::Orientation> bars;
    };
    // Where one side shrinks by 100 the other gains 50, so the room taken by the one scroll bar
    // doesn't call for a second. With both, the vertical bar comes first. The last row shows that
    // the bars leave the tree again.
    const Case cases[] = {
        {"narrower", {full.width() - 100, full.height() + 50}, {Qt::Horizontal}},
        {"lower", {full.width() + 50, full.height() - 100}, {Qt::Vertical}},
        {"smaller both ways", full - QSize(100, 100), {Qt::Vertical, Qt::Horizontal}},
        {"back to the full size", full, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form_->resize(c.size);
        // The bars have to be laid out for the new size before the children are counted.
        QApplication::processEvents();
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(form_.get());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->text(QAccessible::Name), "Raad het woord spel");
        // The two fixed children are the client, first, and the announcer, last; the bars stand
        // between them from index 1.
        ASSERT_EQ(frame->childCount(), static_cast<int>(2 + c.bars.size()));
        EXPECT_EQ(frame->child(0)->object(), form_->Client());
        EXPECT_EQ(frame->child(frame->childCount() - 1)->role(), QAccessible::Notification);
        for (std::size_t i = 0; i < c.bars.size(); ++i) {
            QAccessibleInterface* iface = frame->child(static_cast<int>(1 + i));
            ASSERT_NE(iface, nullptr);
            auto* bar = qobject_cast<QScrollBar*>(iface->object());
            ASSERT_NE(bar, nullptr);
            EXPECT_TRUE(bar->isVisible());
            EXPECT_EQ(bar->orientation(), c.bars[i]);
            EXPECT_EQ(iface->role(), QAccessible::ScrollBar);
            EXPECT_EQ(iface->text(QAccessible::Name), c.bars[i] == Qt::Vertical
                                                          ? "Verticale schuifbalk"
                                                          : "Horizontale schuifbalk");
            EXPECT_EQ(iface->parent(), frame);
            EXPECT_EQ(frame->indexOfChild(iface), static_cast<int>(1 + i));
            // Its value is the scroll position, and setting it scrolls.
            QAccessibleValueInterface* value = iface->valueInterface();
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->minimumValue().toInt(), 0);
            EXPECT_EQ(value->maximumValue().toInt(), bar->maximum());
            // With a maximum of 0, setting the value to it would prove nothing about scrolling.
            EXPECT_GT(bar->maximum(), 0);
            value->setCurrentValue(bar->maximum());
            EXPECT_EQ(bar->value(), bar->maximum());
            EXPECT_EQ(value->currentValue().toInt(), bar->maximum());
            // Scrolls back, so that the next size starts from the same position.
            value->setCurrentValue(0);
        }
    }
}

// Stands in for Qt's bridge at its path: notes every call that reaches it and answers it.
class BridgeStandIn : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        reached << message.member();
        connection.send(message.createReply(QStringLiteral("the bridge")));
        return true;
    }
    QStringList reached;
};

// A bus daemon of the test's own, the game's side of it with the bridge's object, and a client.
class AccessibilityBusTest : public AccessibilityTest {
protected:
    void SetUp() override {
        AccessibilityTest::SetUp();
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(daemon_.waitForStarted(10000)) << "dbus-daemon (package dbus) is needed";
        ASSERT_TRUE(daemon_.waitForReadyRead(10000));
        const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
        game_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "game"));
        client_ =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "client"));
        ASSERT_TRUE(game_->isConnected() && client_->isConnected());
        ASSERT_TRUE(game_->registerVirtualObject("/org/a11y/atspi/accessible", &bridge_,
                                                 QDBusConnection::SubPath));
    }
    void TearDown() override {
        game_.reset();
        client_.reset();
        QDBusConnection::disconnectFromBus("game");
        QDBusConnection::disconnectFromBus("client");
        daemon_.kill();
        daemon_.waitForFinished();
        AccessibilityTest::TearDown();
    }

    // The call on the object of widget, as a screen reader makes it; its answer, or none within
    // the deadline.
    QList<QVariant> Call(QWidget* widget, const QString& interface, const QString& member,
                         const QList<QVariant>& arguments) {
        const QString path =
            QStringLiteral("/org/a11y/atspi/accessible/%1")
                .arg(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
        QDBusMessage call = QDBusMessage::createMethodCall(
            game_->baseService(), path, QStringLiteral("org.a11y.atspi.") + interface, member);
        call.setArguments(arguments);
        QDBusPendingCall pending = client_->asyncCall(call, 10000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 15000)) << "no answer";
        return pending.reply().arguments();
    }
    // The bounds of the characters from start up to end, one character at a time as Qt's bridge
    // asks for them.
    static QRect OneByOne(QWidget* widget, int start, int end) {
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(widget)->textInterface();
        QRect rect;
        for (int i = start; i < end; ++i)
            rect |= text->characterRect(i);
        return rect;
    }

    QProcess daemon_;
    BridgeStandIn bridge_;
    std::unique_ptr<QDBusConnection> game_;
    std::unique_ptr<QDBusConnection> client_;
};

TEST_F(AccessibilityBusTest, aRangesExtentsAreThoseOfTheCharactersTheBoxShowsWhateverTheOffsets) {
    StartWith("kaas");
    ASSERT_TRUE(BoundTextCalls(*game_));
    EXPECT_TRUE(BoundTextCalls(*game_)) << "once in front, it stays there";
    struct Case {
        const char* name;
        int start;
        int end;
        int fromCharacter; // the characters whose bounds the range has
        int toCharacter;
    };
    const Case cases[] = {
        {"the whole text", 0, 4, 0, 4},
        {"-1 for the end", 0, -1, 0, 4},
        {"2^31-1 for the end", 0, INT_MAX, 0, 4},
        {"from -2^31 to 2^31-1", INT_MIN, INT_MAX, 0, 4},
        {"a part, its end not included", 1, 3, 1, 3},
        {"the last character", 3, 4, 3, 4},
        {"from past the end", 5, INT_MAX, 0, 0},
        {"an end before the start", 3, 1, 0, 0},
    };
    const QRect box(form_->TeRadenWoord->mapToGlobal(QPoint()), form_->TeRadenWoord->size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect wanted = OneByOne(form_->TeRadenWoord, c.fromCharacter, c.toCharacter);
        EXPECT_EQ(c.fromCharacter < c.toCharacter, box.contains(wanted) && !wanted.isEmpty());
        for (uint coords : {0u, 1u}) {
            const QPoint origin = coords == 1 ? form_->geometry().topLeft() : QPoint();
            const QPoint at = wanted.isNull() ? QPoint() : wanted.topLeft() - origin;
            EXPECT_EQ(
                Call(form_->TeRadenWoord, "Text", "GetRangeExtents", {c.start, c.end, coords}),
                (QList<QVariant>{at.x(), at.y(), wanted.width(), wanted.height()}));
        }
    }
    // A text of a million characters, of which the box shows a few.
    form_->TeRadenWoord->SetTextBytes(std::string(1000000, '.'));
    QApplication::processEvents();
    const QRect shown = OneByOne(form_->TeRadenWoord, 0, 1000000);
    EXPECT_TRUE(box.contains(shown) && shown.width() > box.width() / 2);
    for (int end : {-1, 1000000, INT_MAX})
        EXPECT_EQ(Call(form_->TeRadenWoord, "Text", "GetRangeExtents", {0, end, 0u}),
                  (QList<QVariant>{shown.x(), shown.y(), shown.width(), shown.height()}));
    EXPECT_EQ(Call(form_->TeRadenWoord, "Text", "GetRangeExtents", {999990, INT_MAX, 0u}),
              (QList<QVariant>{0, 0, 0, 0}))
        << "the box shows its start";
    // A label shows no character bounds of its own.
    EXPECT_EQ(Call(form_->Label1, "Text", "GetRangeExtents", {INT_MIN, INT_MAX, 0u}),
              (QList<QVariant>{0, 0, 0, 0}));
    // Every other call goes on to the bridge.
    EXPECT_EQ(Call(form_->TeRadenWoord, "Text", "GetCharacterExtents", {0, 0u}),
              QList<QVariant>{"the bridge"});
    EXPECT_EQ(Call(form_->TeRadenWoord, "Text", "GetRangeExtents", {0, 4}),
              QList<QVariant>{"the bridge"})
        << "another signature is the bridge's to answer";
    EXPECT_EQ(bridge_.reached, (QStringList{"GetCharacterExtents", "GetRangeExtents"}));
}

TEST_F(AccessibilityBusTest, anInsertionTakesTheCharactersSentWhateverLengthTheClientNames) {
    StartWith("kaas");
    ASSERT_TRUE(BoundTextCalls(*game_));
    struct Case {
        const char* name;
        QString sent;
        int length;
        const char* word;
    };
    const Case cases[] = {
        {"the length of the text", "xy", 2, "xy...."},
        {"a length of 10^7", "xy", 10000000, "xy...."},
        {"a length of 2^31-1", "xy", INT_MAX, "xy...."},
        {"-1 for all of it", "xy", -1, "xy...."},
        {"a shorter length", "xyz", 1, "x...."},
        {"nothing sent", "", 10000000, "...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form_->TeRadenWoord->SetTextBytes("....");
        EXPECT_EQ(Call(form_->TeRadenWoord, "EditableText", "InsertText", {0, c.sent, c.length}),
                  QList<QVariant>{true});
        EXPECT_EQ(Word(), c.word);
    }
    EXPECT_EQ(Call(form_->Label1, "EditableText", "InsertText", {0, QString("x"), INT_MAX}),
              QList<QVariant>{false})
        << "a label takes no text";
    EXPECT_EQ(form_->Label1->text(), "Aantal fouten:");
    EXPECT_TRUE(bridge_.reached.isEmpty());
}

TEST_F(AccessibilityTest, anInsertionLeavesOutThePaddingOfQtsBridge) {
    StartWith("kaas");
    QAccessibleEditableTextInterface* editor =
        QAccessible::queryAccessibleInterface(form_->TeRadenWoord)->editableTextInterface();
    // As the bridge passes on "x" sent with a length of 10^7.
    QString padded(10000000, QChar(0));
    padded[0] = u'x';
    editor->insertText(0, padded);
    ASSERT_EQ(Word().size(), 5u) << "only what was sent";
    EXPECT_EQ(Word(), "x....");
}

} // namespace
