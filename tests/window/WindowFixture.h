#pragma once

#include "TForm1.h"

#include "FocusName.h"
#include "MessageBoxes.h"
#include "OneWordList.h"
#include "TempFolder.h"

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

// A real window started from a temporary folder, driven by real input events.
class WindowFixture : public testing::Test {
protected:
    WindowFixture() {
        MainWindowShows = [] { return Form1 && Form1->isVisible(); };
    }
    ~WindowFixture() override { MainWindowShows = nullptr; }

    // Starts from the given word list file content, or without a word list.
    void Start(const std::string* wordList) {
        if (wordList)
            folder_.Write("Lexiwoord.txt", *wordList);
        GameState = {};
        form_ = std::make_unique<TForm1>();
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
    // Starts from a list whose 25 lines all hold word.
    void StartWith(const std::string& word) {
        const std::string list = OneWordList(word);
        Start(&list);
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }
    void Type(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(form_->windowHandle(), c.toLatin1());
    }
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // From ButtonA, the word box is 27 steps along the tab order.
    void TabToTheWordBox() {
        for (int i = 0; i < 27; ++i)
            Key(Qt::Key_Tab);
    }

    std::string Word() const { return form_->TeRadenWoord->TextBytes(); }
    std::string Score() const { return form_->Scorebox->TextBytes(); }
    std::string Faults() const { return form_->AantalFouten->TextBytes(); }

    TempFolder folder_;
    std::unique_ptr<TForm1> form_;
};
