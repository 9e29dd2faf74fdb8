#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// An opaque picture control for a JPEG held in a Qt resource. The JPEG is
// decoded once, the first time it is drawn, and kept for the control's life;
// it is drawn at its natural size from the top-left corner, clipped.
class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    void SetJpegResource(const QString& path) { resource_ = path; }
    const QImage& Picture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString resource_;
    QImage picture_;
    bool decoded_ = false;
};
