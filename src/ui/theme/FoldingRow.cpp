/*
 * Lays out its items left to right when they fit side by side at their minimum widths, and
 * otherwise stacks them top to bottom. heightForWidth and setGeometry apply the same test,
 * comparing the sum of minimum widths plus spacing with the inner width, so the height reported
 * matches the direction later applied. Side-by-side height estimates keep fixed-width items at
 * their width and split what is left evenly among the others.
 */
#include "ui/theme/FoldingRow.h"

#include <QWidget>

#include <algorithm>

namespace vt {

namespace {

// An item's height at `width`: its wrapped height where it has one, else
// the height it asks for.
int itemHeight(const QLayoutItem& item, int width)
{
    // Clamping keeps the query within the item's allowed widths; a request of 300 on an item with
    // a maximum of 200 measures at 200.
    const int w = std::clamp(width, item.minimumSize().width(), item.maximumSize().width());
    return item.hasHeightForWidth() ? item.heightForWidth(w) : item.sizeHint().height();
}

bool fixedWidth(const QLayoutItem& item) { return item.minimumSize().width() == item.maximumSize().width(); }

}  // namespace

FoldingRow::FoldingRow(QWidget* parent) : QBoxLayout(LeftToRight, parent) {}

int FoldingRow::sideBySideWidth() const
{
    int sum = spacing() * std::max(0, count() - 1);
    for (int i = 0; i < count(); ++i) sum += itemAt(i)->minimumSize().width();
    return sum;
}

int FoldingRow::heightSideBySide(int width) const
{
    // Items of fixed width keep it; the others share what is left.
    int rest = width - spacing() * std::max(0, count() - 1), flexible = 0;
    for (int i = 0; i < count(); ++i) {
        if (fixedWidth(*itemAt(i))) rest -= itemAt(i)->minimumSize().width();
        else ++flexible;
    }
    // For example, width 400, spacing 10 and two items, one fixed at 100, give rest 290 and share
    // 290 for the single flexible item.
    const int share = flexible ? rest / flexible : 0;
    int height = 0;
    for (int i = 0; i < count(); ++i) {
        const QLayoutItem& item = *itemAt(i);
        height = std::max(height, itemHeight(item, fixedWidth(item) ? item.minimumSize().width() : share));
    }
    return height;
}

int FoldingRow::heightFolded(int width) const
{
    // The stacked height is each item's height at the full inner width, plus the spacing between
    // items.
    int height = spacing() * std::max(0, count() - 1);
    for (int i = 0; i < count(); ++i) height += itemHeight(*itemAt(i), width);
    return height;
}

QSize FoldingRow::minimumSize() const
{
    // The widest and tallest single item minimum plus margins, so the row can narrow down to the
    // folded layout.
    QSize least;
    for (int i = 0; i < count(); ++i) least = least.expandedTo(itemAt(i)->minimumSize());
    const QMargins m = contentsMargins();
    return least.grownBy(m);
}

int FoldingRow::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    const int height = inner >= sideBySideWidth() ? heightSideBySide(inner) : heightFolded(inner);
    return height + m.top() + m.bottom();
}

void FoldingRow::setGeometry(const QRect& rect)
{
    const QMargins m = contentsMargins();
    const Direction wanted = rect.width() - m.left() - m.right() >= sideBySideWidth() ? LeftToRight : TopToBottom;
    // Calls setDirection only on a change, since it invalidates the layout.
    if (wanted != direction()) setDirection(wanted);
    QBoxLayout::setGeometry(rect);
}

}  // namespace vt
