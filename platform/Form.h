#pragma once

#include <QColor>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QWidget>

class QScrollArea;
class TFormClient;

using TObject = QObject;

// A top-level window whose controls sit on a client area of the form's colour.
// Where the window is smaller than the controls' extent, scroll bars appear;
// where it is larger, the colour shows beyond them. Sizes are Qt's
// device-independent pixels, so a high-density screen scales the whole form.
// The form has no minimum size and handles no key itself: it scrolls by its
// scroll bars and the mouse wheel, and by moving the focus to a control out of
// view. Shown where its frame would reach beyond its screen's available area,
// it is moved in, and shrunk to that area if need be.
class TForm : public QWidget {
    Q_OBJECT

public:
    TForm();

    // The parent of every control of the form.
    QWidget* Client() const;

    // The colour of the client area wherever no opaque control covers it. It is
    // the form's background only: the controls keep the application's palette.
    void SetColor(const QColor& color);

protected:
    // Called once all controls exist: the scroll range becomes their extent.
    void FitScrollRangeToControls();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QScrollArea* scroller_;
    TFormClient* client_;
};

// The window asked for (its frame's top-left corner and its client size, in
// device-independent pixels) moved and shrunk so that its whole frame lies in
// the available area; the result is its client area, in device-independent
// pixels. The area and the frame are in device pixels, scale of them to one
// device-independent pixel; a fractional pixel never reaches out of the area.
QRect FitWindow(QRect available, QMargins frame, QRect window, qreal scale);

// The client area's top-left corner, in device-independent pixels, that centres
// a window of that client size with its frame in the available area (device
// pixels), kept within it as FitWindow keeps a window.
QPoint CentredClientPosition(QRect available, QMargins frame, QSize clientSize, qreal scale);

// The top-left corner of the visible part of the client area, scrolled just far
// enough to show the whole control, or its top-left part where it is larger.
QPoint ScrolledToShow(QRect visible, QRect control);
