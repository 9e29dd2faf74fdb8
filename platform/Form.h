#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

class QScrollArea;

using TObject = QObject;

// A top-level window whose controls sit on a purple client area. Where the
// window is smaller than the controls' extent, scroll bars appear; where it is
// larger, purple shows beyond them. Sizes are Qt's device-independent pixels,
// so a high-density screen scales the whole form.
class TForm : public QWidget {
public:
    TForm();

    // The parent of every control of the form.
    QWidget* Client() const { return client_; }

protected:
    // Called once all controls exist: the scroll range becomes their extent.
    void FitScrollRangeToControls();
    // Runs the creation handler; an error escaping it goes to the error box
    // and the creation of the form completes all the same.
    void RunCreateHandler(const std::function<void()>& handler);

private:
    QScrollArea* scroller_;
    QWidget* client_;
};
