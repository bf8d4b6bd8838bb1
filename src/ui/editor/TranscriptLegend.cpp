/*
 * Draws the transcript legend. LegendSample paints one word in one of six looks named by its Kind.
 * TranscriptLegend is a question-mark button that opens and closes a popup pairing each sample
 * with its meaning. The popup is built on the first open and kept; it is sized and placed above
 * the button on every open. Every sample measures and draws with sampleFont, so sizeHint and
 * paintEvent agree on the text's size.
 */
#include "ui/editor/TranscriptLegend.h"

#include "ui/editor/WordChip.h"
#include "ui/theme/TextFitting.h"
#include "ui/theme/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vt::ui {
namespace {

// One font for measuring and for drawing, so the measured box fits the drawn word.
QFont sampleFont()
{
    QFont f;
    f.setPointSizeF(13);
    f.setWeight(QFont::Medium);
    return f;
}

}  // namespace

// Fixed to its own hint here; the popup then widens each sample to one shared width.
LegendSample::LegendSample(Kind kind, const QString& text, QWidget* parent) : QWidget(parent), kind_(kind), text_(text)
{
    setFixedWidth(sizeHint().width());
}

// 64 wide, or as wide as the sample's box needs in large text (its ink
// reaches a little past the advance).
QSize LegendSample::sizeHint() const
{
    // The 8 is the box padding that paintEvent adds. An advance of 40.3 gives 41 + 8 + 4 = 53, so
    // the 64 minimum applies.
    const QFontMetricsF metrics(sampleFont());
    return {std::max(64, int(std::ceil(metrics.horizontalAdvance(text_))) + 8 + 4), QFontMetrics(sampleFont()).height() + 8};
}

void LegendSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(sampleFont());
    // The box is the word plus 4 on each side and is 4 taller than the text. It is centred
    // vertically and starts at the left edge whatever the widget's width.
    const double w = metrics.horizontalAdvance(text_) + 8;
    const QRectF box(0, (height() - metrics.height() - 4) / 2, w, metrics.height() + 4);
    painter.setFont(sampleFont());
    QColor textColour = palette().color(QPalette::WindowText);
    painter.setPen(Qt::NoPen);
    // Line and spoken fill the box, and picked outlines it inset by half its pen. B-roll and style
    // draw a 2-pixel bar just under it, and cut only greys the text.
    switch (kind_) {
    case Kind::line: painter.setBrush(QColor(Theme::highlight)); painter.drawRoundedRect(box, 5, 5); break;
    case Kind::spoken:
        painter.setBrush(QColor(Theme::accentFill));
        painter.drawRoundedRect(box, 5, 5);
        textColour = Theme::onAccent;
        break;
    case Kind::cut: textColour = Theme::secondaryText; break;
    case Kind::picked:
        painter.setPen(QPen(QColor(Theme::ink), 1.5));
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
        break;
    case Kind::broll:
    case Kind::style:
        painter.setBrush(kind_ == Kind::broll ? QColor(Theme::accent) : WordChip::motionTint());
        painter.drawRoundedRect(QRectF(box.left(), box.bottom() - 2 + 3, box.width(), 2), 1, 1);
        break;
    }
    painter.setPen(textColour);
    const QRectF textRect = box.adjusted(4, 0, -4, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text_);
    // Cut words also get a strike line across the middle of the text, drawn over it.
    if (kind_ == Kind::cut) {
        painter.setPen(QPen(WordChip::strikeColour(), 1.3));
        painter.drawLine(QPointF(textRect.left(), textRect.center().y()), QPointF(textRect.right(), textRect.center().y()));
    }
}

// The popup is this button's child, created on the first toggle.
TranscriptLegend::TranscriptLegend(QWidget* parent) : SymbolButton("questionmark.circle", {22, 22}, 16, parent)
{
    setToolTip(QStringLiteral("What the colors mean"));
    setAccessibleName(tr("Transcript legend"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &TranscriptLegend::toggle);
}

// False before the first open, when the popup does not exist yet.
bool TranscriptLegend::isOpen() const { return popup_ && popup_->isVisible(); }

void TranscriptLegend::toggle()
{
    if (isOpen()) {
        popup_->close();
        return;
    }
    // Built once and reused; as a Qt::Popup frame it also closes on a click outside it.
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setFixedWidth(330);
        popup_->setObjectName("legendPopup");
        auto* column = new QVBoxLayout(popup_);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(10);
        QFont font;
        font.setPointSizeF(12.5);
        popup_->setFont(font);
        using K = LegendSample::Kind;
        const struct {
            K kind;
            QString sample;
            QString text;
        } rows[] = {
            {K::line, tr("words"), "The caption on screen now"},
            {K::spoken, tr("word"), "The word being spoken"},
            {K::cut, tr("word"), "Cut from the video (Delete again or Ctrl+Z brings it back)"},
            {K::picked, tr("word"), "Picked: Delete cuts it, typing retypes it"},
            {K::broll, tr("word"), "Covered by B-roll"},
            {K::style, tr("word"), "Has a caption style of its own"},
        };
        // The samples share one width, so the meanings beside them line up.
        int sampleWidth = 0;
        // Measured with temporary samples before any row exists.
        for (const auto& row : rows) sampleWidth = std::max(sampleWidth, LegendSample(row.kind, row.sample).sizeHint().width());
        for (const auto& row : rows) {
            // A divider goes above the picked row, splitting the six rows three and three.
            if (row.kind == K::picked) {
                auto* divider = new QFrame(popup_);
                divider->setFrameShape(QFrame::HLine);
                column->addWidget(divider);
            }
            auto* line = new QHBoxLayout;
            line->setSpacing(12);
            auto* sample = new LegendSample(row.kind, row.sample, popup_);
            sample->setFixedWidth(sampleWidth);
            line->addWidget(sample);
            auto* label = new QLabel(row.text, popup_);
            label->setWordWrap(true);
            Appearances::setColor(label, QPalette::WindowText, Theme::ink);
            line->addWidget(label, 1);
            column->addLayout(line);
        }
    }
    // Sized on every open, before it is placed.
    popup_->adjustSize();
    fitHeightToWidth(*popup_);
    // Centred horizontally on the button, with its bottom 4 pixels above the button's top.
    const QPoint below = mapToGlobal(QPoint(width() / 2 - popup_->width() / 2, -popup_->height() - 4));
    popup_->move(below);
    popup_->show();
}

}  // namespace vt::ui
