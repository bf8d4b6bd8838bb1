/*
 * Draws the home screen's projects as clickable cells in two shapes, a grid card and a list row,
 * both built on ProjectCell. The base keeps the project, its actions and the open callback. It
 * tracks hover and opens the actions menu from a button or a right click. It also paints the
 * poster from PosterCache, cropped through PosterCrop, and repaints when the cache reports this
 * project's poster loaded. Each shape sets its own size rules, reacts to hover through
 * hoverChanged() and lays out its text in paintEvent.
 */
#include "ui/home/ProjectCells.h"

#include "ui/home/PosterCache.h"
#include "ui/home/PosterCrop.h"
#include "ui/home/ProjectSort.h"
#include "ui/inspector/TimeFormat.h"
#include "ui/theme/TextFitting.h"
#include "ui/theme/Theme.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>
#include <chrono>

namespace vt {

namespace {

QFont systemFont(qreal points, QFont::Weight weight)
{
    QFont font;
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

QColor withAlpha(QColor colour, qreal alpha)
{
    // Scales the colour's own alpha rather than replacing it: an alpha of 0.5 at 0.6 gives 0.3.
    colour.setAlphaF(colour.alphaF() * alpha);
    return colour;
}

// A scrim badge on the poster: text in the media colour on a rounded scrim.
void paintBadge(QPainter& painter, const QString& text, QPointF anchor, bool alignRight)
{
    const QFont font = systemFont(11, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    // The badge is the text with 6 pixels of padding on each side and 3 above and below.
    const QSizeF size(metrics.horizontalAdvance(text) + 12, metrics.height() + 6);
    QRectF box(anchor, size);
    // With alignRight the anchor becomes the box's top-right corner instead of its top-left.
    if (alignRight) box.moveTopRight(anchor);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Theme::mediaScrim, 0.6));
    painter.drawRoundedRect(box, 5, 5);
    painter.setFont(font);
    painter.setPen(Theme::onMedia);
    painter.drawText(box, Qt::AlignCenter, text);
}

QFont cardNameFont() { return systemFont(13, QFont::Medium); }

// A long name loses its middle, so that names differing only at the end,
// like a project and its " copy", still tell apart.
QString elidedName(const QFontMetrics& metrics, const std::string& name, int width)
{
    return metrics.elidedText(QString::fromStdString(name), Qt::ElideMiddle, width);
}

// The list's columns of the last change and of the length, each as wide as
// the widest text it shows (each unit of a date at its largest count, before
// and after now; a length of up to 99 hours), and never narrower than at the
// usual text size.
int dateColumn(const QFontMetrics& metrics)
{
    constexpr long long minute = 60, hour = 60 * minute, day = 24 * hour;
    const auto now = std::chrono::system_clock::now();
    int widest = 130;
    // Measures each span both ago and ahead, 14 dates in all, with their widest digits. Every row
    // gets the same width for the same font, so the date column lines up from row to row.
    for (const long long span : {59 * minute, 23 * hour, day, 6 * day, 29 * day, 364 * day, 99 * 365 * day})
        for (const auto when : {now - std::chrono::seconds(span), now + std::chrono::seconds(span)})
            widest = std::max(widest, metrics.horizontalAdvance(widestDigits(metrics, relativeDate(when, now))));
    return widest;
}

int lengthColumn(const QFontMetrics& metrics)
{
    // Fits 99 hours written with its widest digits, and is never under 50 pixels.
    return std::max(50, metrics.horizontalAdvance(widestDigits(metrics, ui::formatTime(99 * 3600))));
}

}  // namespace

ProjectCell::ProjectCell(Project project, ProjectActions actions, std::function<void()> open, QWidget* parent)
    : QWidget(parent), project_(std::move(project)), actions_(std::move(actions)), open_(std::move(open))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Open %1").arg(QString::fromStdString(project_.name)));
    setAccessibleName(QString::fromStdString(project_.name));
    actionsButton_ = new QToolButton(this);
    actionsButton_->setText(QStringLiteral("\u2022\u2022\u2022"));
    actionsButton_->setToolTip(tr("Rename, duplicate, show in the file manager or delete"));
    actionsButton_->setAccessibleName(tr("Project actions"));
    actionsButton_->setAutoRaise(true);
    // The menu is made when asked for, so hundreds of cells stay light.
    connect(actionsButton_, &QToolButton::clicked, this, [this] {
        QMenu menu(this);
        actions_.addTo(menu);
        menu.exec(actionsButton_->mapToGlobal(QPoint(0, actionsButton_->height())));
    });
    // Every cell hears every loaded poster; only the cell whose project id matches repaints.
    connect(&PosterCache::shared(), &PosterCache::loaded, this, [this](const QString& id) {
        if (id == QString::fromStdString(project_.id.text())) update();
    });
}

QString ProjectCell::badgeText() const
{
    const auto badge = projectBadge(project_);
    return badge ? badge->text : QString();
}

QString ProjectCell::durationText() const { return ui::formatTime(project_.length()); }

// True only once PosterCache holds this project's poster; until then paintPoster fills a muted
// block.
bool ProjectCell::showsPoster() const { return PosterCache::shared().poster(project_.id).has_value(); }

void ProjectCell::enterEvent(QEnterEvent*)
{
    // hover_ is set before hoverChanged() so the subclass reads the new state; the repaint then
    // draws the hover look.
    hover_ = true;
    hoverChanged();
    update();
}

void ProjectCell::leaveEvent(QEvent*)
{
    hover_ = false;
    hoverChanged();
    update();
}

void ProjectCell::mouseReleaseEvent(QMouseEvent* event)
{
    // Opens only when the left button is released inside the cell, so a press dragged off the cell
    // opens nothing; open_ may be empty.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && open_) open_();
}

void ProjectCell::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click offers the same actions as the ••• button.
    QMenu menu(this);
    actions_.addTo(menu);
    menu.exec(event->globalPos());
}

void ProjectCell::paintPoster(QPainter& painter, const QRectF& box, qreal radius) const
{
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    painter.save();
    painter.setClipPath(clip);
    if (const auto poster = PosterCache::shared().poster(project_.id)) {
        // The part chosen by visiblePart fills the whole box, so the poster is cropped to the
        // box's shape instead of stretched.
        painter.drawImage(box, *poster, PosterCrop::visiblePart(poster->size(), box.size(), PosterCrop::faceOf(project_)));
    } else {
        painter.fillRect(box, QColor(Theme::muted));
    }
    // Restoring drops the rounded clip, so the badges and outline drawn afterwards are not cut by
    // it.
    painter.restore();
}

// ---- card -----------------------------------------------------------------

ProjectCard::ProjectCard(Project project, ProjectActions actions, std::function<void()> open, QWidget* parent)
    : ProjectCell(std::move(project), std::move(actions), std::move(open), parent)
{
    // Fixed height with height-for-width: the layout gets the card's height from heightForWidth()
    // at each width it gives.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    actionsButton_->setFixedSize(26, 22);
    actionsButton_->setStyleSheet(QStringLiteral("QToolButton { color: white; background: rgba(0,0,0,153); border-radius: 6px; "
                                                 "font-weight: bold; }"));
    // Top-left over the poster, leaving the top right to the length badge.
    actionsButton_->move(8, 8);
    actionsButton_->hide();
    hoverChanged();
}

int ProjectCard::heightForWidth(int width) const
{
    const QFontMetrics name(cardNameFont()), line(systemFont(11.5, QFont::Normal));
    // The poster at a 1.6 aspect, 9 pixels above the name and 2 between the name and the style
    // line, as paintEvent lays them out. Example: width 320 gives 200 + 9 + name height + 2 + line
    // height.
    return qRound(width / 1.6) + 9 + name.height() + 2 + line.height();
}

QString ProjectCard::shownName() const
{
    // width() - 4 is the text width paintEvent uses, 2 pixels in from each side.
    return elidedName(QFontMetrics(cardNameFont()), project_.name, width() - 4);
}

QString ProjectCard::styleLine() const
{
    return QString::fromStdString(project_.style.name) + QStringLiteral(" · ") + relativeDate(project_.updatedAt);
}

void ProjectCard::hoverChanged()
{
    actionsButton_->setVisible(hover_);
}

void ProjectCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF block(0, 0, width(), width() / 1.6);
    // The shadow: larger and lower while hovered.
    const qreal blur = hover_ ? 10 : 4, drop = hover_ ? 4 : 1;
    painter.setPen(Qt::NoPen);
    // Stacks rings from blur/2 down to 1 pixel of spread, each at 1/blur of the shadow's alpha, so
    // the overlaps darken toward the card. Example: hovered, blur 10 draws 5 rings at 0.1, 4
    // pixels down; otherwise 2 rings at 0.25, 1 pixel down. The radius grows with the spread so
    // the corners stay concentric.
    for (qreal spread = blur / 2; spread > 0; spread -= 1) {
        painter.setBrush(withAlpha(Theme::shadow, 1.0 / blur));
        painter.drawRoundedRect(block.translated(0, drop).adjusted(-spread, -spread, spread, spread), 12 + spread, 12 + spread);
    }
    paintPoster(painter, block, 12);
    paintBadge(painter, durationText(), block.topRight() + QPointF(-8, 8), true);
    if (const auto badge = projectBadge(project_)) {
        const QFontMetricsF metrics(systemFont(11, QFont::DemiBold));
        // The 6 is paintBadge's vertical padding, so the badge's bottom sits 8 pixels above the
        // poster's bottom.
        paintBadge(painter, badge->text, QPointF(8, block.bottom() - 8 - metrics.height() - 6), false);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(hover_ ? QColor(Theme::accent) : QColor(Theme::hairline), hover_ ? 2 : 1));
    // Inset by half the pen's width, so the 1- or 2-pixel outline stays inside the poster's edge.
    const qreal inset = hover_ ? 1 : 0.5;
    painter.drawRoundedRect(block.adjusted(inset, inset, -inset, -inset), 12, 12);

    const QFont nameFont = cardNameFont(), lineFont = systemFont(11.5, QFont::Normal);
    const QFontMetrics nameMetrics(nameFont), lineMetrics(lineFont);
    const int textWidth = width() - 4;
    QRect nameBox(2, int(block.bottom()) + 9, textWidth, nameMetrics.height());
    painter.setFont(nameFont);
    painter.setPen(QColor(Theme::ink));
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, shownName());
    // QRect::bottom() is one less than top plus height, so +3 leaves the same 2-pixel gap that
    // heightForWidth() counts.
    QRect lineBox(2, nameBox.bottom() + 3, textWidth, lineMetrics.height());
    painter.setFont(lineFont);
    painter.setPen(QColor(Theme::secondaryText));
    painter.drawText(lineBox, Qt::AlignLeft | Qt::AlignVCenter, lineMetrics.elidedText(styleLine(), Qt::ElideRight, textWidth));
}

// ---- row ------------------------------------------------------------------

ProjectRow::ProjectRow(Project project, ProjectActions actions, std::function<void()> open, QWidget* parent)
    : ProjectCell(std::move(project), std::move(actions), std::move(open), parent)
{
    setFixedHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    actionsButton_->setFixedSize(22, 22);
    hoverChanged();
}

void ProjectRow::hoverChanged()
{
    // The opacity effect is made on the first call and reused on later ones.
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(actionsButton_->graphicsEffect());
    if (!dim) {
        dim = new QGraphicsOpacityEffect(actionsButton_);
        actionsButton_->setGraphicsEffect(dim);
    }
    // Unlike the card's, the row's button stays visible, dimmed to 0.4 while the pointer is
    // elsewhere.
    dim->setOpacity(hover_ ? 1.0 : 0.4);
}

void ProjectRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (hover_) painter.fillRect(rect(), QColor(Theme::selected));
    // The row is laid out from the right: a 12 margin, the 22 button, then a gap of 14 before the
    // date, length and badge columns, and the name takes what is left. Example: width 600 puts the
    // button at 566, the dates from 422 to 552 at their least width of 130 and the lengths from
    // 358 to 408; with no badge the name gets 344 - 8 - 98 = 238.
    const int right = width() - 12;
    // Placed on each paint, so the button follows the row's width.
    actionsButton_->move(right - 22, (height() - 22) / 2);
    paintPoster(painter, QRectF(12, (height() - 44) / 2.0, 72, 44), 7);

    const QFont small = systemFont(12, QFont::Normal);
    const QFontMetrics smallMetrics(small, this);
    painter.setFont(small);
    painter.setPen(QColor(Theme::secondaryText));
    const int dateRight = right - 22 - 14, dateWidth = dateColumn(smallMetrics);
    painter.drawText(QRect(dateRight - dateWidth, 0, dateWidth, height()), Qt::AlignRight | Qt::AlignVCenter,
                     relativeDate(project_.updatedAt));
    const int durationRight = dateRight - dateWidth - 14, durationWidth = lengthColumn(smallMetrics);
    painter.drawText(QRect(durationRight - durationWidth, 0, durationWidth, height()), Qt::AlignRight | Qt::AlignVCenter,
                     durationText());
    int textRight = durationRight - durationWidth - 14;
    if (const auto badge = projectBadge(project_)) {
        const QFont badgeFont = systemFont(11.5, QFont::Normal);
        const int w = QFontMetrics(badgeFont).horizontalAdvance(badge->text);
        painter.setFont(badgeFont);
        painter.drawText(QRect(textRight - w, 0, w, height()), Qt::AlignRight | Qt::AlignVCenter, badge->text);
        textRight -= w + 14;
    }
    // Text starts after the 12 margin, the 72-wide thumbnail and a gap of 14.
    const int left = 12 + 72 + 14;
    // Zero when the columns leave no room.
    const int textWidth = std::max(0, textRight - 8 - left);
    const QFont nameFont = systemFont(13, QFont::Medium), lookFont = systemFont(11.5, QFont::Normal);
    const QFontMetrics nameMetrics(nameFont), lookMetrics(lookFont);
    // Centres the name and the style line, 2 pixels apart, in the row's height.
    const int top = (height() - nameMetrics.height() - 2 - lookMetrics.height()) / 2;
    painter.setFont(nameFont);
    painter.setPen(QColor(Theme::ink));
    painter.drawText(QRect(left, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     elidedName(nameMetrics, project_.name, textWidth));
    painter.setFont(lookFont);
    painter.setPen(QColor(Theme::secondaryText));
    painter.drawText(QRect(left, top + nameMetrics.height() + 2, textWidth, lookMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     lookMetrics.elidedText(QString::fromStdString(project_.style.name), Qt::ElideRight, textWidth));
}

}  // namespace vt
