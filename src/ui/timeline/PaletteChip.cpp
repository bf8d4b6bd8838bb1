/*
 * A clickable chip that adds an item, in one of two looks. The palette look fills its cell with
 * the icon and a title elided to fit. The toolbar look draws a tinted tile holding the icon, with
 * an optional title, and lightens on hover. When the chip carries a drop, a press records the
 * point. A left-button move past the platform's drag distance then starts a copy drag carrying the
 * drop's payload as text, shown with the dragPreview image; shorter moves stay ordinary clicks.
 */
#include "ui/timeline/PaletteChip.h"

#include "ui/theme/TextFitting.h"
#include "ui/theme/Theme.h"
#include "ui/timeline/TimelineIcons.h"
#include "ui/timeline/TimelineMetrics.h"
#include "ui/timeline/TimelinePayload.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vt {

namespace {

QColor inkAt(double opacity)
{
    QColor c = Theme::ink;
    c.setAlphaF(float(opacity));
    return c;
}

}  // namespace

PaletteChip::PaletteChip(QString title, QString icon, QColor tint, Look look,
                         std::optional<EditorModel::TimelineDrop> drop, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), tint_(tint), look_(look), drop_(std::move(drop))
{
    // The title lives in the button's text, so sizing, painting, the accessible name and the drag
    // preview all read it from there.
    setText(title);
    // The chip draws its title itself, so "Black & White" shows as written;
    // the "&" must not also make Alt+Space a key that presses the chip.
    setShortcut(QKeySequence());
    setAccessibleName(QStringLiteral("Add ") + title);
    setCursor(Qt::PointingHandCursor);
    // Only a toolbar chip that carries a drop gets the tooltip naming both ways to add.
    if (drop_ && look_ == Look::toolbar)
        setToolTip(title + QStringLiteral(": click to add at the playhead, or drag onto the timeline"));
    // A palette chip stretches across its cell; both looks keep a fixed height.
    setSizePolicy(look_ == Look::palette ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A palette chip shortens its title to its cell.
    if (look_ == Look::palette) setProperty(fitsOwnTextProperty, true);
}

void PaletteChip::setShowTitle(bool show)
{
    if (show == showTitle_) return;
    showTitle_ = show;
    // Without its title the chip draws only its symbol; the text stays as its name.
    setProperty(fitsOwnTextProperty, look_ == Look::palette || !show);
    // The size hint depends on showTitle_, so the layout must ask for it again.
    updateGeometry();
    update();
}

QSize PaletteChip::sizeHint() const
{
    if (look_ == Look::palette) return QSize(90, 30);
    // Toolbar width is a 16 icon, the title's advance plus a 4 gap, and padding of 8 each side
    // with a title or 7 without: a 40-wide title gives 16 + 44 + 16 = 76, and no title gives 16 +
    // 14 = 30.
    const int title = showTitle_ ? int(QFontMetricsF(TimelineMetrics::font(11, QFont::Medium)).horizontalAdvance(text())) + 4 : 0;
    return QSize(16 + title + 2 * (showTitle_ ? 8 : 7), 24);
}

QSize PaletteChip::minimumSizeHint() const
{
    // A palette chip needs its icon, its whole title at full size and the
    // padding around them.
    if (look_ == Look::palette)
        return QSize(38 + int(std::ceil(QFontMetricsF(TimelineMetrics::font(11.5, QFont::Medium)).horizontalAdvance(text()))), 30);
    // A toolbar chip is never narrower than its icon with 7 padding each side, 30 across, the same
    // as its untitled size hint.
    return QSize(30, 24);
}

void PaletteChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (look_ == Look::palette) {
        QPainterPath back;
        back.addRoundedRect(r, 7, 7);
        // The palette's chips keep one shade; only the toolbar's lighten.
        p.fillPath(back, inkAt(0.06));
        // The 16-square icon sits 8 in from the left, vertically centred; the title box starts at
        // 30 and ends 8 before the right edge, the same 38 the minimum size adds.
        TimelineIcons::draw(p, icon_, QRectF(8, r.center().y() - 8, 16, 16), tint_);
        // At its size, as its neighbours' titles are; shortened where cut.
        const QFont f = TimelineMetrics::font(11.5, QFont::Medium);
        const QRectF text(30, 0, r.width() - 38, r.height());
        p.setFont(f);
        p.setPen(QColor(Theme::ink));
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(f).elidedText(this->text(), Qt::ElideRight, text.width()));
        return;
    }
    QPainterPath back;
    back.addRoundedRect(r, 6, 6);
    p.fillPath(back, inkAt(hover_ ? 0.12 : 0.06));
    // The padding loses one when untitled, which keeps the icon-only chip at 30 wide.
    const double pad = showTitle_ ? 8 : 7;
    const QRectF square(pad, r.center().y() - 8, 16, 16);
    QPainterPath tile;
    tile.addRoundedRect(square, 4, 4);
    p.fillPath(tile, tint_);
    // The symbol is inset 3 on every side of the tile and drawn dark on the tint.
    TimelineIcons::draw(p, icon_, square.adjusted(3, 3, -3, -3), QColor(0, 0, 0, 204));
    if (showTitle_) {
        p.setFont(TimelineMetrics::font(11, QFont::Medium));
        p.setPen(QColor(Theme::ink));
        // The title starts 4 past the tile, the same 4 that sizeHint adds to the title's width.
        p.drawText(QRectF(square.right() + 4, 0, r.width(), r.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
}

void PaletteChip::mousePressEvent(QMouseEvent* event)
{
    // Kept so mouseMoveEvent can measure how far the pointer has travelled since the press.
    pressAt_ = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void PaletteChip::mouseMoveEvent(QMouseEvent* event)
{
    // The move stays ordinary button handling when the chip has no drop, the left button is not
    // held, or the Manhattan distance from the press is below startDragDistance.
    if (!drop_ || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
        return QAbstractButton::mouseMoveEvent(event);
    // A drag is not a click: release the button without firing it.
    setDown(false);
    // The QDrag is parented to the chip and takes ownership of the MIME data.
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(TimelinePayload::payload(*drop_)));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(dragPreview(text(), icon_, tint_));
    // exec blocks in its own event loop until the drop or cancel, offering only a copy.
    drag->exec(Qt::CopyAction);
}

void PaletteChip::enterEvent(QEnterEvent* event)
{
    // Hover state changes only the toolbar look's fill.
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PaletteChip::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

QPixmap PaletteChip::dragPreview(const QString& title, const QString& icon, const QColor& tint)
{
    const QFont f = TimelineMetrics::font(12, QFont::DemiBold);
    const QFontMetricsF m(f);
    // Width is 10 padding, a 14 icon, a 5 gap, the title and 10 padding; the text therefore starts
    // at 29, and the height is the font's height with 6 above and below.
    const QSizeF size(10 + 14 + 5 + m.horizontalAdvance(title) + 10, 6 + m.height() + 6);
    QPixmap pixmap(size.toSize());
    // Transparent so the rounded corners show whatever is beneath the drag.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath back;
    back.addRoundedRect(QRectF(QPointF(0, 0), size), 7, 7);
    p.fillPath(back, tint);
    TimelineIcons::draw(p, icon, QRectF(10, size.height() / 2 - 7, 14, 14), QColor(0, 0, 0, 217));
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 217));
    p.drawText(QRectF(29, 0, size.width(), size.height()), Qt::AlignVCenter | Qt::AlignLeft, title);
    return pixmap;
}

}  // namespace vt
