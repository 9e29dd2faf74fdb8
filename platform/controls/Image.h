#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// An opaque picture control for a JPEG held in a Qt resource. The picture is
// taken the first time it is drawn, from the picture source its owner handed
// it (a picture decoded ahead on a worker, say) or, where that has none,
// decoded there and then; it is kept for the control's life and drawn whole,
// at its natural size from the top-left corner, clipped.
class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    // The resource's picture decoded already (it may wait for it, or rethrow the decode's
    // error), or nothing: the control then decodes it itself. Asked once, on the GUI thread.
    using PictureSource = std::function<std::optional<QImage>(const QString& resource)>;

    void SetJpegResource(const QString& path) { resource_ = path; }
    void SetPictureSource(PictureSource source) { source_ = std::move(source); }
    const QImage& Picture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString resource_;
    PictureSource source_;
    QImage picture_;
    bool decoded_ = false;
};
