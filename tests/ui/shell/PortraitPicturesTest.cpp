#include "ShellRig.h"

#include "editor/EditorModel.h"
#include "model/ProjectStore.h"
#include "support/Waits.h"
#include "ui/home/ContinueCard.h"
#include "ui/home/HomeView.h"
#include "ui/home/PhonePreview.h"
#include "ui/home/PosterCache.h"
#include "ui/home/ProjectCells.h"
#include "ui/inspector/ThumbnailView.h"
#include "ui/shell/EditorTips.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>

namespace vt {
namespace {

using test::Shell;
using test::shoot;

// A talking head as a camera frames it: the shared portrait, `side` pixels
// square, at `at` on a `size` backdrop, with a small magenta mark on the
// face that the tests look for. `face` is where the mark is (y up).
struct Frame {
    QImage image;
    Point face;
};

Frame talkingHead(QSize size, int side, QPoint at)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x10, 0xc8, 0x30));  // a green no face holds
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage face(QString::fromStdString(test::sharedFixture("face-portrait.png").string()));
    if (face.isNull()) ADD_FAILURE() << "no portrait fixture";
    painter.drawImage(QRect(at, QSize(side, side)), face);
    // The portrait's face is at (0.44, 0.245) of its side.
    const QPointF mark(at.x() + 0.44 * side, at.y() + 0.245 * side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 255));
    painter.drawEllipse(mark, 0.03 * size.width(), 0.03 * size.width());
    return {image, {mark.x() / size.width(), 1 - mark.y() / size.height()}};
}

// Where the mark shows in `shot`: across, as a fraction of the picture's
// part in it (told by the backdrop's colour: the phone's screen inside its
// bezel, or the whole shot where no backdrop shows), and down, of the shot's
// height; none when it does not show.
std::optional<QPointF> markIn(const QImage& shot)
{
    const auto near = [](QColor c, int r, int g, int b) { return std::abs(c.red() - r) + std::abs(c.green() - g) + std::abs(c.blue() - b) < 24; };
    int marked = 0, left = shot.width(), right = -1;
    QPointF sum;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 190 && c.blue() > 190 && c.green() < 90) ++marked, sum += QPointF(x, y);
            if (near(c, 0x10, 0xc8, 0x30)) left = std::min(left, x), right = std::max(right, x);
        }
    if (marked < 6) return std::nullopt;
    if (right < left) left = 0, right = shot.width() - 1;
    return QPointF((sum.x() / marked - left) / (right - left + 1), sum.y() / marked / shot.height());
}

// The face is in the picture's middle, not at its edge.
bool centred(const std::optional<QPointF>& mark)
{
    return mark && mark->x() > 0.2 && mark->x() < 0.8 && mark->y() > 0.2 && mark->y() < 0.8;
}

void flushLayouts()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

Project savedWithPoster(Shell& shell, const std::string& name, const Frame& poster, bool tracked, int minutesAgo)
{
    Project p;
    p.name = name;
    p.videoPath = (shell.home.dir / (name + ".mp4")).string();
    p.sourceDuration = 20;
    p.updatedAt = std::chrono::system_clock::now() - std::chrono::minutes(minutesAgo);
    if (tracked) p.faceTrack = FaceTrack{{{0, poster.face.x, poster.face.y}, {20, poster.face.x, poster.face.y}}};
    ProjectStore::save(p);
    AppModel::writePoster(poster.image, p.id);
    return p;
}

// The home screen cuts a portrait poster into its 1.6 : 1 cards around the
// tracked face, or, without a track, around the upper part where a talking
// head's face is; the Continue card's phone of a Follow-face landscape talk
// is cut around the face, and that of a centre-framed one around the middle,
// as each exports.
TEST(PortraitPictures, CardsAndTheContinuePhoneShowTheFace)
{
    Shell shell;
    const Frame portrait = talkingHead({1080, 1920}, 1080, {0, 259});
    const Project tracked = savedWithPoster(shell, "Phone talk", portrait, true, 30);
    const Project untracked = savedWithPoster(shell, "Phone talk, no track", portrait, false, 20);
    const Frame landscape = talkingHead({1920, 1080}, 900, {318, 180});
    Project webcam = savedWithPoster(shell, "Webcam talk", landscape, true, 10);
    shell.app.enterProjects();
    HomeView* home = shell.root.homeView();
    ASSERT_TRUE(home);
    const auto shown = [&] {
        return test::waitFor([&] {
            return home->card(tracked.id) && home->card(tracked.id)->showsPoster() && home->card(untracked.id)->showsPoster() &&
                   home->card(webcam.id)->showsPoster() && home->continueCard();
        });
    };
    ASSERT_TRUE(shown());
    PosterCache::shared().waitForDecodes();
    ASSERT_EQ(home->continueCard()->project().id, webcam.id);
    flushLayouts();

    for (const Project* p : {&tracked, &untracked, static_cast<const Project*>(&webcam)}) {
        ProjectCard* card = home->card(p->id);
        const auto mark = markIn(card->grab(QRect(0, 0, card->width(), int(card->width() / 1.6))).toImage());
        EXPECT_TRUE(centred(mark)) << p->name << "'s card: " << (mark ? mark->x() : -1) << ", " << (mark ? mark->y() : -1);
    }
    const auto onPhone = [&] { return markIn(home->continueCard()->preview()->grab().toImage()); };
    EXPECT_TRUE(centred(onPhone())) << "the phone shows no face";
    shoot("portrait-posters");

    // Framed around the middle, the export (and so the phone) leaves the
    // face at the left edge.
    webcam.reframe = ReframeMode::center;
    webcam.updatedAt = std::chrono::system_clock::now();
    ProjectStore::save(webcam);
    shell.app.enterProjects();
    ASSERT_TRUE(shown());
    ASSERT_EQ(home->continueCard()->project().reframe, ReframeMode::center);
    flushLayouts();
    const auto mark = onPhone();
    EXPECT_TRUE(!mark || mark->x() < 0.2) << mark->x();
}

// The Find Best Frames tiles of a portrait video show each candidate whole:
// a tile is as high as the frame at the tile's width, not a 62-point strip.
TEST(PortraitPictures, CandidateTilesShowWholeFrames)
{
    Shell shell;
    const auto video = shell.home.dir / "portrait.mp4";
    ASSERT_EQ(test::run("ffmpeg -v error -y -loop 1 -framerate 10 -i " +
                        test::shellQuote(test::sharedFixture("face-portrait.png").string()) +
                        " -f lavfi -i color=c=0x334455:s=360x640:r=10 -filter_complex "
                        "'[0:v]scale=360:360[f];[1:v][f]overlay=y=86:shortest=1,format=yuv420p' -t 3 -c:v libx264 -preset ultrafast " +
                        test::shellQuote(video.string())),
              0);
    Project project;
    project.name = "Portrait";
    project.videoPath = video.string();
    project.sourceDuration = 3;
    ProjectStore::save(project);
    shell.app.open(project);
    ASSERT_EQ(shell.app.screen(), Screen::editor);
    ASSERT_TRUE(shell.waitForPlayer());
    if (EditorTips* tips = shell.root.editorTips()) tips->findChild<QAbstractButton*>()->click();  // out of the way
    shell.trigger("Thumbnail");
    auto* panel = shell.window.findChild<ui::ThumbnailView*>();
    ASSERT_TRUE(panel);
    const auto& parts = panel->parts();
    ASSERT_TRUE(test::waitFor([&] { return parts.find->isVisible(); }));
    parts.find->click();
    ASSERT_TRUE(test::waitFor([&] { return !shell.app.editor()->thumbBusy() && !parts.tileButtons.empty(); }));
    flushLayouts();

    for (QToolButton* tile : parts.tileButtons) {
        ASSERT_TRUE(tile->isVisible());
        EXPECT_GT(tile->width(), 40);
        EXPECT_NEAR(double(tile->height()) / tile->width(), 640.0 / 360.0, 0.05) << tile->width() << " × " << tile->height();
    }
    shoot("portrait-tiles");
}

}  // namespace
}  // namespace vt
