/*
 * Draws one style card and keeps its preview request in step with the editor. The constructor
 * wires the editor's project, poster-frame and preview-cache signals to refresh. refresh adds or
 * removes the colourway row, places child widgets and, only while the card is visible, calls
 * updateTask. showEvent and hideEvent start and cancel requests, so a hidden card asks for
 * nothing. updateTask and cancelTask share task_ and requestedKey_, and paintEvent reads the
 * picture straight from the cache, falling back to an arc that spinner_ repaints every 80 ms.
 */
#include "ui/inspector/StyleCard.h"

#include "captions/look/StyleVariants.h"
#include "captions/presets/StylePresets.h"
#include "editor/EditorModel.h"
#include "ui/inspector/ColorwayRow.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/PopularTag.h"
#include "ui/theme/Theme.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTime>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace vt::ui {

namespace {

// Gaps above and below the name, and the strip kept at the card's bottom for the colourway row, in
// pixels; textRoom adds these to the name's height.
constexpr int kNameGap = 5;
constexpr int kColorwayHeight = 12;

// The name is set at 11.5 points, demi-bold only on the selected card.
QFont nameFont(const QFont& base, bool selected)
{
    QFont name = base;
    name.setPointSizeF(11.5);
    name.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    return name;
}

// The name's line is as high as its font, in either weight, so no
// descender or accent is cut and every card of a row is one height.
int nameHeight(const QFont& base)
{
    return std::max(QFontMetrics(nameFont(base, false)).height(), QFontMetrics(nameFont(base, true)).height());
}

// A linear search of the curated list, run only from the constructor, so a card's star is fixed
// for its lifetime.
bool isPopular(const std::string& id)
{
    const auto ids = StylePresets::popularIDs();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The theme's media scrim at an alpha from 0 to 1: 0.85 behind the preview, 0.55 under the
// behind-subject badge.
QColor scrim(double opacity)
{
    QColor c = Theme::mediaScrim;
    c.setAlphaF(opacity);
    return c;
}

}  // namespace

StyleCard::StyleCard(EditorModel& editor, CaptionStyle style, bool selected, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      cache_(&editor.previewCache()),
      style_(std::move(style)),
      selected_(selected),
      spinner_(new QTimer(this))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromStdString(style_.name));
    if (isPopular(style_.id)) popular_ = new PopularTag(this);
    // Each tick only repaints; paintEvent derives the spinner's angle from the clock, so the timer
    // carries no state of its own.
    spinner_->setInterval(80);
    connect(spinner_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&editor_, &EditorModel::projectChanged, this, &StyleCard::refresh);
    connect(&editor_, &EditorModel::posterFrameChanged, this, &StyleCard::refresh);
    connect(&editor_.previewCache(), &StylePreviewCache::stylePreviewsChanged, this, &StyleCard::refresh);
    // The card is not yet visible here, so no preview is requested; showEvent does that.
    refresh();
}

// Tells the cache to drop a pending request for a card that no longer exists.
StyleCard::~StyleCard() { cancelTask(); }

// Example: vertical gives 0.5625, so a 108-pixel-wide card has a 192-pixel-high preview.
double StyleCard::ratio(const EditorModel& editor)
{
    switch (editor.project().aspect) {
    case OutputAspect::vertical: return 1080.0 / 1920;
    case OutputAspect::portrait: return 1080.0 / 1350;
    case OutputAspect::square: return 1.0;
    case OutputAspect::landscape: return 1920.0 / 1080;
    }
    return 1080.0 / 1920;
}

int StyleCard::heightFor(const EditorModel& editor, int width, const QFont& font)
{
    // Rounded up so the frame never falls short; width 120 on vertical gives 213.33, hence 214,
    // plus textRoom.
    return static_cast<int>(std::ceil(width / ratio(editor))) + textRoom(font);
}

int StyleCard::textRoom(const QFont& font) { return kNameGap + nameHeight(font) + kNameGap + kColorwayHeight; }

// The selected card follows the project's current look, edits included; other cards show their own
// preset.
const CaptionStyle& StyleCard::shownLook() const { return selected_ ? editor_.project().style : style_; }

std::string StyleCard::previewKey() const { return editor_.previewKey(shownLook()); }

std::string StyleCard::taskID() const
{
    const Project& p = editor_.project();
    // A change to the look's key, to whether a poster frame exists, to the format or to the
    // framing yields a new id, which makes updateTask ask again.
    return previewKey() + "|" + (editor_.posterFrame() ? "true" : "false") + "|" + std::string(json::enumText(p.aspect))
         + "|" + std::string(json::enumText(p.reframe));
}

// Consults only the cache, so a picture requested by another card counts as well.
bool StyleCard::hasPreview() const { return editor_.previewCache().stylePreviews().count(previewKey()) > 0; }

QString StyleCard::help() const
{
    const QString name = QString::fromStdString(style_.name);
    return style_.blurb ? name + QStringLiteral(": ") + QString::fromStdString(*style_.blurb) : name;
}

void StyleCard::setSelected(bool selected)
{
    if (selected == selected_) return;
    selected_ = selected;
    refresh();
}

void StyleCard::refresh()
{
    // The colourway row exists only on a selected card whose look can be recoloured; it is
    // created, removed or refreshed to match that.
    const bool recolourable = selected_ && StyleVariants::canRecolor(style_);
    if (recolourable && !colorways_) {
        colorways_ = new ColorwayRow(editor_, style_, this);
        colorways_->show();
    } else if (!recolourable && colorways_) {
        colorways_->hide();
        // Hidden at once, destroyed when control returns to the event loop.
        colorways_->deleteLater();
        colorways_ = nullptr;
    } else if (colorways_) {
        colorways_->refresh();
    }
    place();
    if (isVisible()) updateTask();
    // A picture arriving through stylePreviewsChanged stops the spinner here.
    if (hasPreview()) spinner_->stop();
    update();
}

// A new task cancels the old one; a cached picture needs no task.
void StyleCard::updateTask()
{
    const std::string id = taskID();
    // Same inputs as the running request: the many refresh calls do not re-request.
    if (id == task_) return;
    cancelTask();
    task_ = id;
    // Stored before asking, so cancelTask can name the key while the preview is still pending.
    requestedKey_ = previewKey();
    editor_.ensurePreview(shownLook());
    if (!hasPreview()) spinner_->start();
}

void StyleCard::cancelTask()
{
    // cache_ becomes null once the cache is destroyed; then only local state is cleared.
    if (!requestedKey_.empty() && cache_) cache_->cancelPreview(requestedKey_);
    task_.clear();
    requestedKey_.clear();
    spinner_->stop();
}

QRectF StyleCard::frameRect() const
{
    // Example: a 120-wide vertical card wants a 120 by 214 frame; with only 150 pixels above the
    // text it scales to about 84 by 150 and shifts about 18 pixels right to stay centred.
    const QSizeF box(width(), std::max(0, height() - textRoom(font())));
    const QSizeF fitted = QSizeF(width(), std::ceil(width() / ratio(editor_))).scaled(box, Qt::KeepAspectRatio);
    return {(box.width() - fitted.width()) / 2, 0, fitted.width(), fitted.height()};
}

QRectF StyleCard::previewRect() const
{
    const QRectF full = frameRect();
    // The selected picture sits 3 pixels in, leaving room for the ring drawn on the full frame.
    return selected_ ? full.adjusted(3, 3, -3, -3) : full;
}

QRectF StyleCard::behindBadgeRect() const
{
    const QRectF r = previewRect();
    // A 22-pixel circle 5 pixels in from the preview's top-right corner; event() tests the same
    // rect to pick the badge's tooltip.
    return {r.right() - 5 - 22, r.top() + 5, 22, 22};
}

void StyleCard::place()
{
    if (popular_) {
        // The star follows the preview's inset: 6, or 9 with the selected card's extra 3.
        const int inset = selected_ ? 9 : 6;
        popular_->move(static_cast<int>(frameRect().left()) + inset, inset);
    }
    if (colorways_) colorways_->setGeometry(0, height() - kColorwayHeight, width(), kColorwayHeight);
}

void StyleCard::resizeEvent(QResizeEvent*) { place(); }

void StyleCard::showEvent(QShowEvent*) { updateTask(); }

void StyleCard::hideEvent(QHideEvent*) { cancelTask(); }

void StyleCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF full = frameRect();
    const QRectF preview = previewRect();
    QPainterPath clip;
    // Picture and spinner are clipped to a rounded rectangle; save and restore keep the clip off
    // the ring, badge and name.
    clip.addRoundedRect(preview, 10, 10);
    p.save();
    p.setClipPath(clip);
    p.fillRect(preview, scrim(0.85));
    const auto& previews = editor_.previewCache().stylePreviews();
    const auto found = previews.find(previewKey());
    if (found != previews.end()) {
        // The cached image keeps its own aspect and is centred, with the scrim showing where it
        // does not fill the frame.
        const QSizeF fitted = QSizeF(found->second.size()).scaled(preview.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(preview.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), found->second);
    } else {
        // A small spinner while the picture is drawn.
        const int turn = static_cast<int>(QTime::currentTime().msecsSinceStartOfDay() / 80 % 12);
        // turn steps 0 to 11 every 80 ms and the 270-degree arc starts 30 degrees further
        // clockwise each step; Qt angles are sixteenths of a degree, so turn 3 starts at -90
        // degrees.
        p.setPen(QPen(QColor(255, 255, 255, 200), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(preview.center() - QPointF(8, 8), QSizeF(16, 16)), -turn * 30 * 16, 270 * 16);
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    if (selected_) {
        p.setPen(QPen(QColor(kit::accent()), 2.5));
        // The 2.5-pixel ring is inset by half its width so none of it is clipped at the widget's
        // edge.
        p.drawRoundedRect(full.adjusted(1.25, 1.25, -1.25, -1.25), 13, 13);
    }
    if (style_.behindSubject) {
        const QRectF badge = behindBadgeRect();
        p.setPen(Qt::NoPen);
        p.setBrush(scrim(0.55));
        p.drawEllipse(badge);
        p.setPen(Theme::onMedia);
        QFont f = font();
        f.setPointSizeF(9);
        p.setFont(f);
        p.drawText(badge, Qt::AlignCenter, QStringLiteral("👤"));
    }
    const QFont shownFont = nameFont(font(), selected_);
    p.setFont(shownFont);
    p.setPen(selected_ ? kit::ink() : kit::secondaryText());
    // The box is as high as the taller weight, so the name stays put when selection changes its
    // weight.
    const QRectF nameBox(0, full.bottom() + kNameGap, width(), nameHeight(font()));
    const QString name = QFontMetrics(shownFont).elidedText(QString::fromStdString(style_.name), Qt::ElideRight, width());
    p.drawText(nameBox, Qt::AlignHCenter | Qt::AlignVCenter, name);
}

void StyleCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release inside the card counts, so pressing and dragging off it cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void StyleCard::contextMenuEvent(QContextMenuEvent* event) { emit menuRequested(event->globalPos()); }

bool StyleCard::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const bool onBadge = style_.behindSubject && behindBadgeRect().contains(help->pos());
        // Returning true keeps the base class from showing a tooltip of its own.
        QToolTip::showText(help->globalPos(), onBadge ? QStringLiteral("Text renders behind you") : this->help(), this);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace vt::ui
