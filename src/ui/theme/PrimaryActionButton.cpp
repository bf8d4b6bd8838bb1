/*
 * Draws a fixed-size accent pill with a bold title followed by a right arrow, animated by two
 * Tweens: one follows the pointer entering and leaving, the other follows press and release. Each
 * Tween calls update() as it moves, and paintEvent reads both values to deepen the fill, fade the
 * button while pressed and nudge the arrow right on hover. sizeHint measures with the same title
 * font and gaps as paintEvent, so the content it sizes for is the content drawn.
 */
#include "ui/theme/PrimaryActionButton.h"

#include "ui/theme/Symbols.h"
#include "ui/theme/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace vt {
namespace {

// Gap between the title's end and the arrow; sizeHint and paintEvent both add it, so they agree on
// the content width.
constexpr int kSpacing = 7;
constexpr int kIconSide = 11;
constexpr int kPadding = 20;
constexpr int kHeight = 40;

QFont titleFont()
{
    QFont font;
    font.setPointSizeF(14);
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace

PrimaryActionButton::PrimaryActionButton(const QString& title, int minWidth, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), minWidth_(minWidth)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const auto redraw = [this] { update(); };
    hoverLook_ = new Tween(0, redraw, this);
    pressLook_ = new Tween(0, redraw, this);
    connect(this, &QAbstractButton::pressed, this, [this] { pressLook_->to(1); });
    connect(this, &QAbstractButton::released, this, [this] { pressLook_->to(0); });
    // The action is moved into the lambda and lives as long as the connection; with an empty
    // action, clicks connect to nothing here.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

double PrimaryActionButton::hoverAmount() const { return hoverLook_->value(); }
double PrimaryActionButton::pressAmount() const { return pressLook_->value(); }

QSize PrimaryActionButton::sizeHint() const
{
    // For a title 80 wide, content is 80 + 7 + 11 = 98 and the width is max(minWidth_, 138), so a
    // minWidth_ of 160 gives 160.
    const int content = QFontMetrics(titleFont()).horizontalAdvance(text()) + kSpacing + kIconSide;
    return {std::max(minWidth_, content + 2 * kPadding), kHeight};
}

void PrimaryActionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    const double hover = hoverLook_->value();
    // Fully pressed, everything drawn after this line (fill, title and arrow) draws at 0.7
    // opacity.
    p.setOpacity(1.0 - 0.3 * pressLook_->value());
    p.fillPath(shape, Theme::hoveredAccentFill(hover));

    p.setFont(titleFont());
    p.setPen(Theme::onAccent);
    const int textWidth = p.fontMetrics().horizontalAdvance(text());
    // Centres title, gap and arrow as one block: width 160 with an 80-wide title gives (160 - 98)
    // / 2 = 31.
    const int left = (width() - (textWidth + kSpacing + kIconSide)) / 2;
    p.drawText(QRect(left, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    // The arrow moves up to 2 px right as hover goes from 0 to 1, centred vertically in fractional
    // pixels.
    const QRectF icon(left + textWidth + kSpacing + 2 * hover, (height() - kIconSide) / 2.0, kIconSide, kIconSide);
    Symbols::draw(p, Symbols::Name::arrowRight, icon, Theme::onAccent, 1.8);
}

void PrimaryActionButton::enterEvent(QEnterEvent*)
{
    hover_ = true;
    hoverLook_->to(1);
}

void PrimaryActionButton::leaveEvent(QEvent*)
{
    hover_ = false;
    hoverLook_->to(0);
}

}  // namespace vt
