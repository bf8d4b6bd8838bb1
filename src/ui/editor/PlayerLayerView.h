#pragma once
// The editor's one player on screen. PlayerFrames takes the picture the
// player shows for its clock on every display tick and hands that same
// image (implicitly shared, never copied) to every PlayerLayerView that
// shows it: the preview and the full-screen window both show the one
// player through it. A view draws the picture aspect-fit on black, scaled
// at paint time, and knows nothing else of the player but how large it
// shows the pictures, which it tells PlayerFrames so they are made no larger.
//
// Main thread only.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>

namespace vt::ui {

class PlayerFrames : public QObject {
    Q_OBJECT
public:
    // `current` gives the picture for the player's clock (null before the
    // first is composed); it is asked about 60 times a second.
    explicit PlayerFrames(std::function<QImage()> current, QObject* parent = nullptr);
    // The last picture handed over; a null picture from the player (right
    // after a seek) keeps the previous one up, so a seek never blanks it.
    const QImage& frame() const { return frame_; }
    // Asks the player now, as a display tick does.
    void poll();

    // How large a view shows the pictures, in device pixels (empty: not
    // shown). The shown size holds every view's: pictures need be no larger.
    void setViewSize(const QObject* view, QSize size);
    QSize shownSize() const { return shownSize_; }

signals:
    void frameChanged();
    // The shown size changed; not sent while no view shows the pictures,
    // as a hidden screen needs no other size.
    void shownSizeChanged(QSize size);

private:
    std::function<QImage()> current_;
    QImage frame_;
    QTimer tick_;
    std::map<const QObject*, QSize> viewSizes_;
    QSize shownSize_;
};

class PlayerLayerView : public QWidget {
    Q_OBJECT
public:
    explicit PlayerLayerView(PlayerFrames* frames, QWidget* parent = nullptr);
    ~PlayerLayerView() override;
    // Attaches only when `frames` is not the one already shown, so a redraw
    // with the same player never re-attaches it.
    void setFrames(PlayerFrames* frames);
    PlayerFrames* frames() const { return frames_; }
    // Where the picture lands inside the view (aspect fit); empty without one.
    QRectF pictureRect() const;
    // Corners rounded while drawing (the preview's surface is rounded).
    void setCornerRadius(double radius);
    int attachments() const { return attachments_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void reportSize(bool shown);

    QPointer<PlayerFrames> frames_;
    QMetaObject::Connection connection_;
    double radius_ = 0;
    int attachments_ = 0;
};

}  // namespace vt::ui
