/*
 * Builds the frame shared by the inspector's feature panels and a few drawing and layout helpers
 * they use. The constructor asks featureColumn for the outer layout, takes that layout's widget as
 * the content that panels parent their rows to, and nests a column with 18 between rows above a
 * stretch. scheduleRefresh folds any number of refresh requests made in one pass of the event loop
 * into a single run of the latest one. textBox, paintPictureTile and clearLayout are free helpers
 * that keep text fields, picture tiles and rebuilt lists looking and behaving alike across panels.
 */
#include "ui/inspector/FeaturePanel.h"

#include "ui/inspector/FeatureColumn.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/RowDivider.h"

#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace vt::ui {

FeaturePanel::FeaturePanel(const QString& introduction, QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* whole = featureColumn(this, introduction);
    // The content widget is whatever widget owns the layout featureColumn returns, so subclasses
    // parent their rows to it rather than to the panel itself.
    content_ = whole->parentWidget();
    column_ = new QVBoxLayout;
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(18);
    whole->addLayout(column_);
    // The stretch sits below the column, so rows stay packed at the top however tall the panel
    // grows.
    whole->addStretch(1);
}

void FeaturePanel::scheduleRefresh(std::function<void()> refresh)
{
    // A later request replaces an earlier one still waiting, so only the most recent refresh runs.
    pending_ = std::move(refresh);
    if (refreshPending_) return;
    refreshPending_ = true;
    // A zero-delay timer runs once control returns to the event loop; refreshPending_ is cleared
    // before the callback, so a request made while it runs starts a new timer.
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        if (auto run = std::move(pending_)) run();
    });
}

QVBoxLayout* columnUnderDivider(QWidget* holder)
{
    // The divider is the first widget in the returned column, so rows added afterwards always sit
    // under it.
    auto* column = rowStack(holder);
    column->addWidget(new RowDivider(holder));
    return column;
}

namespace {

// Holds a text field and draws its frame round it. The style draws a field's
// frame on the field's own edge, where a desktop that scales by a fraction
// lets the field's content, rounded to whole pixels, paint over its right side.
class FramedField : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* field = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!field) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(kit::border()), 1));
        p.setBrush(field->palette().color(QPalette::Base));
        // Growing the field's rectangle by half a pixel centres the 1-pixel pen just outside the
        // field, so the stroke stays clear of the field's own painting.
        p.drawRoundedRect(QRectF(field->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5), 4, 4);
    }
};

}  // namespace

QWidget* textBox(const QString& placeholder, int verticalPadding, QWidget* parent, QPlainTextEdit** field)
{
    auto* holder = new FramedField(parent);
    auto* row = new QVBoxLayout(holder);
    // The extra pixel above and below leaves room for the frame stroke; a verticalPadding of 6
    // gives margins of 7.
    row->setContentsMargins(13, verticalPadding + 1, 13, verticalPadding + 1);
    *field = new QPlainTextEdit(holder);
    (*field)->setFrameShape(QFrame::NoFrame);
    (*field)->setPlaceholderText(placeholder);
    (*field)->setFixedHeight((*field)->fontMetrics().lineSpacing() * 3 + 12);
    row->addWidget(*field);
    // Without this pointer paintEvent draws nothing, so it must be set before the holder is first
    // shown.
    holder->field = *field;
    return holder;
}

void paintPictureTile(QPainter& painter, const QRectF& box, const QImage* image, bool chosen)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    painter.setClipPath(shape);
    if (image && !image->isNull()) {
        // Expanding keeps the aspect ratio and covers the whole box; a 1920×1080 image in a
        // 100×100 box becomes about 177.8×100, centred, with the overflow cut away by the rounded
        // clip.
        const QSizeF filled = QSizeF(image->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(box.center() - QPointF(filled.width() / 2, filled.height() / 2), filled), *image);
    }
    painter.setClipping(false);
    // The border is drawn inset by half its width, so a chosen tile's 2.5 pen moves in 1.25 and
    // stays wholly inside the box.
    const double w = chosen ? 2.5 : 1;
    painter.setPen(QPen(chosen ? QColor(kit::accent()) : QColor(kit::hairline()), w));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), 8, 8);
    painter.restore();
}

void clearLayout(QLayout* layout)
{
    // takeAt(0) returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hiding takes the widget off screen at once; deleteLater postpones its deletion until
            // control returns to the event loop.
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // Nested layouts are emptied depth first before their own item is deleted.
            clearLayout(inner);
        }
        delete item;
    }
}

}  // namespace vt::ui
