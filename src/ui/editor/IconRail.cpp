/*
 * Draws the editor's left rail: one item for each inspector tab except Export, then a Keys item
 * pinned to the bottom. Clicking a tab item closes the item inspector and opens that tab;
 * refresh() marks the item of the model's tab, and marks none while the item inspector is open.
 * The rail's width follows the widest title, measured again on font changes and when shown. Each
 * item paints its own rounded background, icon and title.
 */
#include "ui/editor/IconRail.h"

#include "app/AppModel.h"
#include "editor/EditorModel.h"
#include "ui/editor/EditorIcons.h"
#include "ui/theme/TextFitting.h"
#include "ui/theme/Theme.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vt::ui {

// The title is also the tooltip and the accessible name.
RailItem::RailItem(const QString& title, const QString& symbol, double iconPoints, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), iconPoints_(iconPoints)
{
    setText(title);
    setToolTip(title);
    setAccessibleName(title);
    setProperty(fitsOwnTextProperty, true);  // paints its title itself, under its icon
    // 44 holds the 18-high icon frame, the 3 gap and a title line at 9.5 pt.
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void RailItem::setSelected(bool selected)
{
    if (selected == selected_) return;
    selected_ = selected;
    // Screen readers hear "selected" on the current item.
    setAccessibleDescription(selected ? tr("selected") : QString());
    update();
}

QColor RailItem::background(bool selected, bool hover)
{
    // Selection wins over hover; hover alone gives ink at 5 % opacity.
    if (selected) return Theme::selected;
    if (!hover) return Qt::transparent;
    QColor faint = Theme::ink;
    faint.setAlphaF(0.05f);
    return faint;
}

void RailItem::enterEvent(QEnterEvent*)
{
    hover_ = true;
    update();
}

void RailItem::leaveEvent(QEvent*)
{
    hover_ = false;
    update();
}

void RailItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pressed item is drawn at 75 % opacity.
    if (isDown()) painter.setOpacity(0.75);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background(selected_, hover_));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    const QColor colour = selected_ ? QColor(Theme::accent) : QColor(Theme::secondaryText);
    // Icon framed 18 high, 3 above the title; the pair is centred. The rail
    // is as wide as the longest title needs, so every title shows whole at
    // the one size.
    const double contentWidth = width() - 8;
    const QFont f = titleFont(font(), selected_);
    const QFontMetricsF metrics(f);
    const double total = 18 + 3 + metrics.height();
    // Example: height 44 and a title 13 high give a total of 34 and top 5; the icon is centred at
    // y 14, and the title spans 26 to 39.
    const double top = (height() - total) / 2;
    // The icon is centred horizontally and within the 18-high frame, whatever its point size.
    EditorIcons::draw(painter, symbol_, QRectF(width() / 2.0 - iconPoints_ / 2, top + 9 - iconPoints_ / 2, iconPoints_, iconPoints_),
                      colour);
    painter.setFont(f);
    painter.setPen(colour);
    // The title is inset 4 on each side, matching width() - 8.
    painter.drawText(QRectF(4, top + 21, contentWidth, metrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, text());
}

// Works on a copy of the font passed by value.
QFont RailItem::titleFont(QFont base, bool selected)
{
    base.setPointSizeF(9.5);
    base.setWeight(selected ? QFont::DemiBold : QFont::Medium);
    return base;
}

// Measured in the selected (DemiBold) weight so that a title still fits when it turns bold;
// rounded up to whole pixels.
int RailItem::titleWidth() const { return int(std::ceil(QFontMetricsF(titleFont(font(), true)).horizontalAdvance(text()))); }

IconRail::IconRail(EditorModel& editor, AppModel* app, QWidget* parent) : QWidget(parent), editor_(editor)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 6, 4, 6);
    column->setSpacing(2);
    // items_ follows this loop's order, which refresh() relies on when indexing.
    for (const auto& [tab, id] : enumCases(InspectorTab{})) {
        if (tab == InspectorTab::exportTab) continue;
        auto* item = new RailItem(QString::fromUtf8(id.data(), static_cast<int>(id.size())),
                                  QString::fromUtf8(icon(tab).data(), static_cast<int>(icon(tab).size())), 14, this);
        connect(item, &QAbstractButton::clicked, this, [this, t = tab] {
            editor_.setItemInspectorOpen(false);
            editor_.setInspectorTab(t);
        });
        items_.push_back(item);
        column->addWidget(item);
    }
    column->addStretch(1);
    column->addSpacing(8);
    keys_ = new RailItem(tr("Keys"), "keyboard", 13, this);
    keys_->setToolTip(tr("Keyboard shortcuts (Ctrl+/)"));
    // Without an application model the Keys item does nothing.
    connect(keys_, &QAbstractButton::clicked, this, [app] {
        if (app) app->setShowShortcuts(true);
    });
    column->addWidget(keys_);
    fitWidth();
    connect(&editor, &EditorModel::inspectorTabChanged, this, &IconRail::refresh);
    connect(&editor, &EditorModel::itemInspectorOpenChanged, this, &IconRail::refresh);
    refresh();
}

// 66 wide, or as wide as the longest title needs to show whole at its one
// size (in the system's font, some titles are wider than the usual 58): a
// title shrunk to fit would read as less than its neighbours. Measured
// again when the font changes and when the rail comes on screen.
void IconRail::fitWidth()
{
    int widest = keys_->titleWidth();
    for (RailItem* item : items_) widest = std::max(widest, item->titleWidth());
    // +8 for the item's 4 + 4 text inset, +8 for the layout's 4 + 4 margins, +1 for rounding.
    // Example: a widest title of 62 gives 79; one of 40 gives the minimum of 66.
    setFixedWidth(std::max(66, widest + 8 + 8 + 1));
}

void IconRail::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitWidth();
}

void IconRail::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fitWidth();
}

void IconRail::refresh()
{
    int index = 0;
    for (const auto& [tab, id] : enumCases(InspectorTab{})) {
        if (tab == InspectorTab::exportTab) continue;
        // The index advances only for non-Export tabs, matching the constructor's order.
        items_[static_cast<std::size_t>(index++)]->setSelected(editor_.inspectorTab() == tab && !editor_.itemInspectorOpen());
    }
}

void IconRail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Theme::surface));
    // The rail's own rounded surface, drawn behind the items.
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

}  // namespace vt::ui
