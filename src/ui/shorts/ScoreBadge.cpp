/*
 * Draws a clip's score as a ring gauge with the number in the middle. The constructor fixes the
 * widget to a square big enough for "100" in the number font. paintEvent draws a faint full track,
 * then an arc in the colour from bandColor in proportion to the score, then the number on top.
 */
#include "ui/shorts/ScoreBadge.h"

#include "ui/theme/Theme.h"

#include <QPainter>

#include <algorithm>

namespace vt::ui {

namespace {

// Used both to size the badge and to paint it, so the measured text matches the drawn text.
QFont numberFont(QFont font)
{
    font.setPointSizeF(13);
    font.setBold(true);
    font.setStyleHint(QFont::Monospace);
    return font;
}

// The ring's stroke reaches this far in from each side.
constexpr int ringRoom = 4;

}  // namespace

ScoreBadge::ScoreBadge(int score, QWidget* parent) : QWidget(parent), score_(score)
{
    // 40 across, or with large text as wide as the widest score needs inside the ring.
    const int widest = QFontMetrics(numberFont(font()), this).horizontalAdvance(QStringLiteral("100"));
    // If "100" measures 30, the side is max(40, 38) = 40; if it measures 36, the side is 44.
    const int side = std::max(40, widest + 2 * ringRoom);
    setFixedSize(side, side);
    setToolTip(tr("How likely this moment works as a Short, out of 100"));
    setAccessibleName(tr("Score %1 out of 100").arg(score));
}

QColor ScoreBadge::bandColor(int score)
{
    if (score >= 80) return QColor::fromRgbF(0.2f, 0.78f, 0.45f);
    if (score >= 60) return QColor::fromRgbF(1.0f, 0.66f, 0.2f);
    return Theme::secondaryText;
}

void ScoreBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    QColor track = Theme::ink;
    track.setAlphaF(track.alphaF() * 0.08f);
    p.setPen(QPen(track, 4, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(ring);
    if (score_ > 0) {
        p.setPen(QPen(bandColor(score_), 4, Qt::SolidLine, Qt::RoundCap));
        // Qt angles are in sixteenths of a degree. Starting at 90 * 16, which is 12 o'clock, a
        // negative span runs clockwise. A score of 75 gives -4320, three quarters of the ring, and
        // scores above 100 draw a full ring.
        p.drawArc(ring, 90 * 16, -int(std::min(score_, 100) * 360 * 16 / 100));
    }
    p.setFont(numberFont(p.font()));
    p.setPen(QColor(Theme::ink));
    p.drawText(rect(), Qt::AlignCenter, QString::number(score_));
}

}  // namespace vt::ui
