/*
 * Draws the editor's caption groups as rows in a scroll area, each row with its start time in a
 * column sized to the widest time and its words beside it. Every row has one pitch, rowHeight()
 * plus rowSpacing, which rowRect, rowAt, updateRange and paintEvent all share, so the scroll
 * range, hit testing and painting agree. The range is recomputed when the groups, the size or the
 * visibility change. The active row is centred through scrollToCentre, with the running animation
 * kept in scroll_.
 */
#include "ui/editor/SubtitleList.h"

#include "editor/EditorModel.h"
#include "ui/editor/ScrollFollow.h"
#include "ui/inspector/TimeFormat.h"
#include "ui/theme/Theme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vt::ui {
namespace {

// Only the weight differs between active and other rows; rowHeight measures the medium face, so
// every row is as tall as an active one.
QFont lineFont(bool active)
{
    QFont f;
    f.setPointSizeF(15);
    f.setWeight(active ? QFont::Medium : QFont::Normal);
    return f;
}

QString lineText(const CaptionGroup& group)
{
    QStringList texts;
    for (const TimedWord& w : group.words) texts << QString::fromStdString(w.text);
    return texts.join(' ');
}

// The times take 40 points, or what the widest of them needs where large
// text makes it wider. Digits need not be equally wide, so the latest time
// is not always the widest: every one is measured.
double timeColumnWidth(const QFontMetricsF& metrics, const std::vector<CaptionGroup>& groups)
{
    double widest = 40;
    for (const CaptionGroup& group : groups) widest = std::max(widest, metrics.horizontalAdvance(formatTime(group.start)));
    return std::ceil(widest);
}

}  // namespace

SubtitleList::SubtitleList(EditorModel& editor, QWidget* parent) : QAbstractScrollArea(parent), editor_(editor)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(&editor, &EditorModel::groupsChanged, this, [this] {
        updateRange();
        viewport()->update();
    });
    connect(&editor, &EditorModel::activeWordIDChanged, this, [this] {
        viewport()->update();
        const auto active = editor_.activeGroupIndex();
        // Followed only during playback, so seeking or editing while paused leaves the list where
        // the user put it.
        if (editor_.isPlaying() && active) scrollToRow(*active, true);
    });
    updateRange();
}

// The font's height plus 6 above and 6 below, matching the inset paintEvent gives the text; a 20
// px font gives 32 px rows and a pitch of 34.
double SubtitleList::rowHeight() { return QFontMetricsF(lineFont(true)).height() + 12; }

QRectF SubtitleList::rowRect(int index) const
{
    return {padX, padY + index * (rowHeight() + rowSpacing), viewport()->width() - 2 * padX, rowHeight()};
}

std::optional<int> SubtitleList::rowAt(QPoint viewportPoint) const
{
    const double y = viewportPoint.y() + verticalScrollBar()->value() - padY;
    if (y < 0) return std::nullopt;
    // The division picks the row band, and the rowRect test turns away the 2 px gap below a row
    // and the side padding: with pitch 34, content y 107 gives index 2, but row 2 ends at 106, so
    // no row.
    const int index = static_cast<int>(y / (rowHeight() + rowSpacing));
    if (index >= static_cast<int>(editor_.groups().size()) || !rowRect(index).contains(viewportPoint.x(), y + padY))
        return std::nullopt;
    return index;
}

void SubtitleList::updateRange()
{
    // The height counts a spacing after the last row too: 10 rows at pitch 34 make 352, so a 300
    // px viewport scrolls 0…52, and a taller one not at all.
    const double height = 2 * padY + editor_.groups().size() * (rowHeight() + rowSpacing);
    verticalScrollBar()->setPageStep(viewport()->height());
    setLineStep(*verticalScrollBar(), rowHeight() + rowSpacing);
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(height)) - viewport()->height()));
}

void SubtitleList::wheelEvent(QWheelEvent* event)
{
    if (!scrollByPixels(*verticalScrollBar(), *event)) QAbstractScrollArea::wheelEvent(event);
}

void SubtitleList::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const int top = verticalScrollBar()->value();
    painter.translate(0, -top);
    const auto& groups = editor_.groups();
    const auto active = editor_.activeGroupIndex();
    // Rows above the scroll offset are skipped by arithmetic, and the loop ends at the first row
    // starting below the view.
    const int first = std::max(0, static_cast<int>((top - padY) / (rowHeight() + rowSpacing)));
    QFont timeFont;
    timeFont.setPointSizeF(11);
    timeFont.setWeight(QFont::Medium);
    // Measured over every group on each paint, so the column keeps one width as the list scrolls.
    const double timeWidth = timeColumnWidth(QFontMetricsF(timeFont, viewport()), groups);
    for (int i = first; i < static_cast<int>(groups.size()); ++i) {
        const QRectF row = rowRect(i);
        if (row.top() > top + viewport()->height()) break;
        const bool isActive = active && *active == i;
        if (isActive) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(Theme::highlight));
            painter.drawRoundedRect(row, 7, 7);
        }
        const QRectF inner = row.adjusted(10, 6, -10, -6);
        painter.setFont(timeFont);
        painter.setPen(QColor(Theme::secondaryText));
        painter.drawText(QRectF(inner.left(), inner.top(), timeWidth, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         formatTime(groups[static_cast<std::size_t>(i)].start));
        const QFont f = lineFont(isActive);
        painter.setFont(f);
        // Rows up to and including the active one are in ink and later ones dimmed; with no active
        // row all are ink.
        painter.setPen(!active || i <= *active ? QColor(Theme::ink) : QColor(Theme::secondaryText));
        const QRectF textRect(inner.left() + timeWidth + 12, inner.top(), inner.width() - timeWidth - 12, inner.height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(f).elidedText(lineText(groups[static_cast<std::size_t>(i)]), Qt::ElideRight,
                                                     textRect.width()));
    }
}

void SubtitleList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

void SubtitleList::mousePressEvent(QMouseEvent* event)
{
    const auto row = rowAt(event->position().toPoint());
    if (!row || event->button() != Qt::LeftButton) return;
    // 0.01 past the start, so the playhead lands inside the line rather than on its edge.
    editor_.seekExactly(editor_.groups()[static_cast<std::size_t>(*row)].start + 0.01);
}

void SubtitleList::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    updateRange();
    // The range is brought up to date first, so the jump to the active row, made without
    // animation, is not clamped by a stale maximum.
    if (const auto active = editor_.activeGroupIndex()) scrollToRow(*active, false);
}

void SubtitleList::scrollToRow(int index, bool animated)
{
    scrollToCentre(verticalScrollBar(), rowRect(index).center().y(), viewport()->height(), animated, scroll_);
}

}  // namespace vt::ui
