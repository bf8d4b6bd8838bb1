/*
 * Lays out style cards in equal columns and creates cards only for rows near the scrolled view.
 * The grid's height comes from heightForWidth over every style and is set as its minimum, so the
 * scroll area spans the full list even though most cards do not exist. materialise builds the
 * cards inside the visible band plus a screen on each side and deletes the rest, keyed by index in
 * cards_. It reruns on scrolling, on the grid's resize, on viewport height changes seen through an
 * event filter, and on project changes, since row height depends on the format and on the view's
 * height.
 */
#include "ui/inspector/StyleGrid.h"

#include "editor/EditorModel.h"
#include "ui/inspector/StyleCard.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vt::ui {

namespace {

constexpr int kPadding = 12;
constexpr int kColumnSpacing = 12;
constexpr int kRowSpacing = 16;
constexpr int kMinColumn = 108;

// Example: span(2, 0) is 24 + 16 = 40, the padding and gap two rows need beyond the rows
// themselves; zero rows give 24.
int span(int rows, int rowHeight) { return 2 * kPadding + rows * rowHeight + std::max(0, rows - 1) * kRowSpacing; }

}  // namespace

StyleGrid::StyleGrid(EditorModel& editor, QScrollArea& scroll, std::function<bool(const CaptionStyle&)> selected,
                     QWidget* parent)
    : QWidget(parent), editor_(editor), scroll_(scroll), selected_(std::move(selected))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(scroll_.verticalScrollBar(), &QScrollBar::valueChanged, this, &StyleGrid::materialise);
    scroll_.viewport()->installEventFilter(this);
    // A new format changes every card's height.
    connect(&editor_, &EditorModel::projectChanged, this, [this] {
        // updateGeometry makes the layout ask heightForWidth again with the new card heights.
        updateGeometry();
        materialise();
    });
}

void StyleGrid::setStyles(std::vector<CaptionStyle> styles)
{
    // Later, not now: the card asking may be on the stack.
    for (auto& [index, card] : cards_) {
        card->hide();
        card->deleteLater();
    }
    cards_.clear();
    styles_ = std::move(styles);
    updateGeometry();
    // Set at once from the current width so the scroll range covers every row.
    setMinimumHeight(heightForWidth(width()));
    materialise();
}

StyleGrid::Metrics StyleGrid::fullSizeFor(int width) const
{
    // Example: width 400 leaves 376 inside, fitting (376 + 12) / 120 = 3 columns of (376 - 24) / 3
    // = 117 pixels; too narrow a width still gets one 108-pixel column.
    const int inner = std::max(kMinColumn, width - 2 * kPadding);
    const int columns = std::max(1, (inner + kColumnSpacing) / (kMinColumn + kColumnSpacing));
    const int cardWidth = (inner - kColumnSpacing * (columns - 1)) / columns;
    return {columns, cardWidth, StyleCard::heightFor(editor_, cardWidth, font())};
}

StyleGrid::Metrics StyleGrid::metricsFor(int width) const
{
    // Where the view is too short for two rows of full-size cards, the
    // previews shrink until two rows fit, so the user sees there is a choice
    // of looks; below half their height they stop shrinking and the view scrolls.
    Metrics m = fullSizeFor(width);
    // Example: viewport 400, full row 250, textRoom 40: fits is 180, the least row 40 + 105 = 145,
    // so rows are 180 high.
    const int fits = (scroll_.viewport()->height() - span(2, 0)) / 2;
    m.rowHeight = std::clamp(fits, leastRowHeight(m.rowHeight), m.rowHeight);
    return m;
}

StyleGrid::Metrics StyleGrid::metrics() const { return metricsFor(width()); }

int StyleGrid::leastRowHeight(int fullRowHeight) const
{
    const int text = StyleCard::textRoom(font());
    // The text keeps its full height; only the preview part is halved.
    return text + (fullRowHeight - text) / 2;
}

int StyleGrid::leastRowsHeight(int rows, int width) const { return span(rows, leastRowHeight(fullSizeFor(width).rowHeight)); }

int StyleGrid::heightForWidth(int width) const
{
    const Metrics m = metricsFor(width);
    // Rows round up: 7 styles in 3 columns make 3 rows.
    return span(static_cast<int>((styles_.size() + m.columns - 1) / m.columns), m.rowHeight);
}

QSize StyleGrid::sizeHint() const { return {2 * kPadding + kMinColumn, heightForWidth(2 * kPadding + kMinColumn)}; }

void StyleGrid::resizeEvent(QResizeEvent*)
{
    setMinimumHeight(heightForWidth(width()));
    materialise();
}

bool StyleGrid::eventFilter(QObject* watched, QEvent* event)
{
    // A taller or shorter view fits the cards anew.
    if (watched == scroll_.viewport() && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // Only height changes matter, since metricsFor reads the viewport's height; returning
        // false lets the viewport handle the event too.
        if (resize->size().height() != resize->oldSize().height()) {
            setMinimumHeight(heightForWidth(width()));
            materialise();
        }
    }
    return false;
}

void StyleGrid::refreshSelection()
{
    // Only existing cards are updated; cards made later read selected_ when created.
    for (auto& [index, card] : cards_) card->setSelected(selected_(styles_[index]));
}

void StyleGrid::materialise()
{
    if (styles_.empty()) return;
    const Metrics m = metrics();
    const int stride = m.rowHeight + kRowSpacing;
    // The visible band in grid coordinates, widened by a screenful each way.
    const int top = scroll_.verticalScrollBar()->value();
    const int screen = std::max(1, scroll_.viewport()->height());
    // Example: stride 200, screen 600, top 1000: rows (1000 - 600 - 12) / 200 = 1 through (1000 +
    // 1200 - 12) / 200 = 10 are kept, so with 3 columns indices 3 to 32.
    const int firstRow = std::max(0, (top - screen - kPadding) / stride);
    const int lastRow = (top + 2 * screen - kPadding) / stride;
    const std::size_t first = static_cast<std::size_t>(firstRow) * m.columns;
    const std::size_t last = std::min(styles_.size(), static_cast<std::size_t>(lastRow + 1) * m.columns);

    for (auto it = cards_.begin(); it != cards_.end();) {
        if (it->first < first || it->first >= last) {
            it->second->hide();
            it->second->deleteLater();
            it = cards_.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = first; i < last; ++i) {
        // A missing index is inserted as null and filled just below.
        StyleCard*& card = cards_[i];
        if (!card) {
            const CaptionStyle& look = styles_[i];
            card = new StyleCard(editor_, look, selected_(look), this);
            // look is captured by value, so the signal still carries the style after setStyles
            // replaces the list.
            connect(card, &StyleCard::clicked, this, [this, look] { emit cardClicked(look); });
            connect(card, &StyleCard::menuRequested, this,
                    [this, look](const QPoint& at) { emit cardMenuRequested(look, at); });
        }
        const int row = static_cast<int>(i) / m.columns;
        const int column = static_cast<int>(i) % m.columns;
        // Placed on every pass, since width and view height change the metrics.
        card->setGeometry(kPadding + column * (m.cardWidth + kColumnSpacing), kPadding + row * stride, m.cardWidth,
                          m.rowHeight);
        // A child created under a shown parent stays hidden until shown; showing also starts the
        // card's preview request through its showEvent.
        if (card->isHidden()) card->show();
    }
}

}  // namespace vt::ui
