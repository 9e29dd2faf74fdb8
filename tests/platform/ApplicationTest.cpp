#include "Application.h"

#include "Button.h"
#include "Handlers.h"
#include "MessageBoxes.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

TEST(Application, errorEscapingAHandlerIsShownAndTheLoopGoesOn) {
    TButton button(nullptr);
    int clicks = 0;
    button.OnClick = [&] {
        ++clicks;
        throw std::runtime_error("Mis");
    };
    button.show();
    for (int round = 0; round < 2; ++round) {
        const auto seen = WithBoxes([&] { QTest::mouseClick(&button, Qt::LeftButton); },
                                    PressKey(Qt::Key_Return));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, Application->Title);
        EXPECT_EQ(seen[0].text, "Mis.");
    }
    EXPECT_EQ(clicks, 2);
}

TEST(Application, errorEscapingAHandlerIsShownByItsMessage) {
    struct Row {
        const char* name;
        std::function<void()> fail;
        QString shown;
    };
    const Row rows[] = {
        {"a message gets its dot", [] { throw std::runtime_error("Mis"); }, "Mis."},
        {"a failed allocation", [] { throw std::bad_alloc(); }, "Out of memory."},
        {"an error of no known kind", [] { throw 42; }, "Unknown error."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto seen = WithBoxes([&] { RunHandler(row.fail); }, PressKey(Qt::Key_Return));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, Application->Title);
        EXPECT_EQ(seen[0].text, row.shown);
        EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    }
}

} // namespace
