#pragma once
// The editor's preview player on the real engines: each rebuild builds the
// composition of the current cut on a worker thread and hands it to a
// Player, whose sound goes to the sound device (QAudioSink) and whose clock
// drives the picture. Without a sound device the clock runs on a timer, so
// the preview still plays (silently).
//
// Rebuilds overlap freely, but only the newest one installs its result: a
// build that finishes after a newer one started is dropped, so an older cut
// never replaces a newer one. Main thread only.

#include "editor/EditorServices.h"
#include "editor/PlayerEngine.h"
#include "video/Player.h"

#include <QObject>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

class QTimer;

namespace vt {

class PlayerService final : public QObject, public PreviewPlayer {
    Q_OBJECT
public:
    // `shownSize` is the size of the screen the pictures are shown on, in
    // device pixels (empty: the render size); `useSoundDevice` false keeps
    // the clock on a timer even when a device exists.
    explicit PlayerService(QSize shownSize = {}, bool useSoundDevice = true, QObject* parent = nullptr);
    ~PlayerService() override;

    void rebuild(EditorModel& model, std::function<void(std::optional<std::string> error)> done) override;
    void refresh(EditorModel& model, std::function<void()> done) override;
    void pause() override;
    void setRate(double rate) override;
    void detachItem() override;
    void picturesDrawnAhead() override;
    void setMuted(bool muted) override;
    void startTimeReports(std::function<void(double seconds, double rate)> report) override;
    void stopTimeReports() override;
    void whenPictureReady(std::function<void()> ready) override;

    // Transport for the editor's views.
    void play();
    void seek(double seconds) override;
    Player& player() { return *player_; }

    // Pictures are composed, and their sources decoded, no larger than a
    // screen this large shows them (device pixels). A window being resized
    // sends many sizes: the item playing is remade for the last one, once
    // they have settled, as remaking it opens its decoders again.
    void setShownSize(QSize size);
    QSize shownSize() const { return shownSize_; }
    // What plays now; null before the first build or once detached.
    std::shared_ptr<const PlayerItem> item() const { return item_; }

signals:
    // The picture a whenPictureReady call waited for is composed; sent before
    // the waiting callers run, so a view showing the player can take it first.
    void pictureReady();

private:
    void checkPicture();

    void install(EditorModel& model, BuildResult built);
    void replaceItem(std::shared_ptr<const PlayerItem> item);

    QSize shownSize_;
    PlayerEngine player_;
    std::shared_ptr<const PlayerItem> item_;
    QTimer* resize_ = nullptr;
    QTimer* reports_ = nullptr;
    QTimer* pictureWatch_ = nullptr;
    std::vector<std::function<void()>> pictureWaiters_;
    std::function<void(double, double)> report_;
    std::uint64_t latestRebuild_ = 0;  // the only rebuild whose result may be installed
    int building_ = 0;                 // rebuilds whose result has not come back yet
};

}  // namespace vt
