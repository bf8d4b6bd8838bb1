/*
 * Provides the custom window frame pieces: a title bar, a brand mark, a two-tone wordmark and the
 * soft glow painted behind content. A left press on the title bar hands the window drag to the
 * window system. On each double-click, the title bar runs gsettings, maps the answer through
 * doubleClickAction and minimizes, ignores or zooms the window. The brand mark loads its image
 * once per process and shares it across every instance; without one, it falls back to a themed
 * symbol.
 */
#include "ui/theme/WindowChrome.h"

#include "ui/theme/Symbols.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QRadialGradient>
#include <QWindow>

namespace vt {
namespace {

// The desktop's title-bar double-click action, where the desktop keeps one.
std::optional<std::string> desktopDoubleClickSetting()
{
    QProcess gsettings;
    gsettings.start("gsettings", {"get", "org.gnome.desktop.wm.preferences", "action-double-click-titlebar"});
    // Waits at most half a second; a missing tool, a timeout or a non-zero exit gives nullopt,
    // which doubleClickAction turns into zoom.
    if (!gsettings.waitForFinished(500) || gsettings.exitCode() != 0) return std::nullopt;
    QString value = QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed();
    // gsettings prints string values in single quotes, so they are stripped before the value is
    // compared with plain words.
    value.remove('\'');
    return value.toStdString();
}

}  // namespace

TitleBar::TitleBar(QWidget* leading, QWidget* trailing, QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(height);  // taller only when its titles need it
    // A fixed vertical policy keeps the bar at its hint height however tall the window grows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    // The window's own buttons float on the leading side.
    layout->setContentsMargins(80, 0, 12, 0);
    layout->setSpacing(10);
    if (leading) layout->addWidget(leading, 0, Qt::AlignVCenter);
    // The fixed gap keeps some room after the leading widget; the stretch then pushes the trailing
    // widget to the right edge.
    layout->addSpacing(12);
    layout->addStretch(1);
    if (trailing) layout->addWidget(trailing, 0, Qt::AlignVCenter);
}

// Only the exact strings minimize and none pick those actions; nullopt and every other value fall
// through to zoom.
TitleBar::DoubleClick TitleBar::doubleClickAction(const std::optional<std::string>& setting)
{
    if (setting == std::optional<std::string>("minimize")) return DoubleClick::minimize;
    if (setting == std::optional<std::string>("none")) return DoubleClick::none;
    return DoubleClick::zoom;
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    // startSystemMove leaves the drag to the window system, so the bar tracks no mouse motion
    // itself; a window with no native handle yet is not moved.
    if (event->button() == Qt::LeftButton && window()->windowHandle()) window()->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget* w = window();
    // The setting is read again on every double-click, so a desktop change applies at once, at the
    // cost of one process launch per double-click.
    switch (doubleClickAction(desktopDoubleClickSetting())) {
    case DoubleClick::minimize: w->showMinimized(); break;
    case DoubleClick::none: break;
    // Zoom toggles: a maximized window returns to normal, any other is maximized.
    case DoubleClick::zoom: w->isMaximized() ? w->showNormal() : w->showMaximized(); break;
    }
    // Accepting the event keeps it from reaching the parent widgets.
    event->accept();
}

BrandMark::BrandMark(int size, QWidget* parent) : QWidget(parent) { setFixedSize(size, size); }

const std::optional<QImage>& BrandMark::image()
{
    // A function-local static: both paths are tried once, on the first call, and the outcome is
    // kept for the process, including a miss, which is not retried.
    static const std::optional<QImage> image = []() -> std::optional<QImage> {
        // The image beside the executable is tried before the one under the working directory.
        for (const QString& path : {QDir(QCoreApplication::applicationDirPath()).filePath("BrandMark.png"), QDir::current().filePath("brand/mark.png")}) {
            QImage picture(path);
            if (!picture.isNull()) return picture;
        }
        return std::nullopt;
    }();
    return image;
}

void BrandMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const auto& picture = image()) {
        // Scaled to fit with its aspect ratio kept, then centred: a 200x100 image in a 40x40 mark
        // becomes 40x20 and is drawn at y 10.
        const QImage scaled = picture->scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        return;
    }
    // With no image, the symbol fills a centred square 60% of the width: a 40-wide mark gets a
    // 24-point box starting at 8.
    const qreal side = width() * 0.6;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    Symbols::draw(p, Symbols::Name::captionsBubble, box, Theme::gradient(box.left(), box.right()));
}

Wordmark::Wordmark(qreal size, QWidget* parent) : QWidget(parent)
{
    font_.setPointSizeF(size);
    font_.setWeight(QFont::Bold);
    font_.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Wordmark::sizeHint() const
{
    const QFontMetrics metrics(font_);
    return {metrics.horizontalAdvance(QStringLiteral("Vellumtide")) + 2, metrics.height()};
}

void Wordmark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font_);
    const QFontMetrics metrics(font_);
    const QString first = tr("Vellum"), second = tr("tide");
    // Both halves share one baseline at the ascent. The second half starts where the first half's
    // advance ends, and its gradient spans only that half, so the whole colour range falls on it.
    const int baseline = metrics.ascent();
    p.setPen(QColor(Theme::ink));
    p.drawText(0, baseline, first);
    const int x = metrics.horizontalAdvance(first);
    p.setPen(QPen(QBrush(Theme::gradient(x, x + metrics.horizontalAdvance(second))), 1));
    p.drawText(x, baseline, second);
}

void paintAurora(QPainter& painter, const QRect& area)
{
    painter.fillRect(area, QColor(Theme::canvas));
    const qreal w = area.width();
    // The glow's centre sits 8% of the width above the area's top, so only its lower part shows
    // inside the area.
    const QPointF centre(area.left() + w * 0.5, area.top() - w * 0.08);
    QColor glow = Appearances::isDark() ? QColor::fromRgbF(0.62, 0.60, 0.85, 0.07) : QColor::fromRgbF(1, 1, 1, 0.7);
    // The gradient is centred at the origin because the painter is translated to the glow's centre
    // before filling.
    QRadialGradient gradient(QPointF(0, 0), w * 0.5);
    gradient.setColorAt(0, glow);
    // The rim uses the same colour at zero alpha, so the glow fades to transparent and not towards
    // black.
    glow.setAlphaF(0);
    gradient.setColorAt(1, glow);
    // The glow fills a frame w wide and 0.7 w high, and fades out at its
    // edges: squeezed to the frame's height, it ends on the frame's bottom
    // instead of being cut there in a hard line.
    painter.save();
    painter.translate(centre);
    painter.scale(1, 0.7);
    painter.fillRect(QRectF(-w / 2, -w / 2, w, w), gradient);
    painter.restore();
}

}  // namespace vt
