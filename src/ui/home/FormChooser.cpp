#include "ui/home/FormChooser.h"

#include "platform/TextRules.h"
#include "ui/home/ProjectSort.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace vt {

namespace {

constexpr int kSearchFrom = 13;
constexpr int kChosenRole = Qt::UserRole + 1;
constexpr int kEdge = 1;  // the open list's edge, drawn round its search row and rows
const QString kCheckmark = QStringLiteral("\u2713");

// 26 high, taller where large text needs it.
int rowHeight(const QFontMetrics& metrics) { return std::max(26, metrics.height() + 8); }

// The list's height for `rows` rows, scrolling past 320.
int listHeight(int rows, const QFontMetrics& metrics) { return std::min(rows * rowHeight(metrics) + 8, 320); }

// A row of the list: the checkmark's column, then the name, shortened at
// its end to the list's width. The lit row (the list's current one) gets
// the app's highlight fill with its text on it; elsewhere the name is in
// ink and only the chosen row's checkmark in the accent.
class RowLook : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const bool lit = view && view->currentIndex() == index;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (lit) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(Theme::accentFill));
            painter->drawRoundedRect(QRectF(option.rect).adjusted(4, 1, -4, -1), 5, 5);
        }
        const QFontMetrics& metrics = option.fontMetrics;
        const QRect box = option.rect.adjusted(10, 0, -10, 0);
        const int check = metrics.horizontalAdvance(kCheckmark) + 8;
        if (index.data(kChosenRole).toBool()) {
            painter->setPen(lit ? Theme::onAccent : QColor(Theme::accent));
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, kCheckmark);
        }
        const QRect nameBox = box.adjusted(check, 0, 0, 0);
        painter->setPen(lit ? Theme::onAccent : QColor(Theme::ink));
        painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameBox.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override { return {0, rowHeight(option.fontMetrics)}; }
};

// The open list's window: a 1-point edge drawn round a raised fill, so it
// stands off the card it lies over in both looks (3:1 at least against the
// card) rather than reading as more of the card's text.
class ListWindow : public QFrame {
public:
    explicit ListWindow(QWidget* owner) : QFrame(owner, Qt::Popup)
    {
        Appearances::setColor(this, QPalette::Window, Theme::surfaceRaised);
        Appearances::setColor(this, QPalette::Base, Theme::surfaceRaised);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static const DynamicColor edge = dynamicColor(QColor::fromRgbF(0.52, 0.53, 0.57), QColor::fromRgbF(0.45, 0.45, 0.50));
        // Filled rather than stroked, so the edge reaches the outermost
        // pixel however the desktop scales.
        QPainter painter(this);
        painter.fillRect(rect(), QColor(edge));
        painter.fillRect(rect().adjusted(kEdge, kEdge, -kEdge, -kEdge), QColor(Theme::surfaceRaised));
    }
};

}  // namespace

FormChooser::FormChooser(QString title, QWidget* parent) : ChooserButton(parent), title_(std::move(title))
{
    setFixedWidth(220);
    popup_ = new ListWindow(this);
    popup_->setFixedWidth(260);
    auto* column = new QVBoxLayout(popup_);
    column->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    column->setSpacing(0);
    searchRow_ = new QWidget(popup_);
    auto* row = new QHBoxLayout(searchRow_);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(6);
    row->addWidget(new QLabel(QStringLiteral("\u2315"), searchRow_));
    search_ = new QLineEdit(searchRow_);
    search_->setFrame(false);
    search_->setPlaceholderText(tr("Search"));
    row->addWidget(search_, 1);
    column->addWidget(searchRow_);
    list_ = new QListWidget(popup_);
    list_->setFrameShape(QFrame::NoFrame);
    // Its height comes from its rows. A window holding a part that may grow
    // is made at least 100 high, which would pad a short list with blank bands.
    list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    list_->setUniformItemSizes(true);
    // Names shorten to the list's width beside its scroll bar.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setItemDelegate(new RowLook(list_));
    // The lit row is the list's current one, drawn by the rows themselves;
    // the keys come to the search field or the list's window, never the list.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->viewport()->setMouseTracking(true);
    list_->viewport()->installEventFilter(this);
    search_->installEventFilter(this);
    popup_->installEventFilter(this);
    column->addWidget(list_);
    connect(this, &QPushButton::clicked, this, &FormChooser::toggle);
    connect(search_, &QLineEdit::textEdited, this, &FormChooser::setQuery);
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pick(item->data(Qt::UserRole).toString().toStdString()); });
}

void FormChooser::setOptions(std::vector<ChooserOption> options)
{
    // Callers refresh often (download progress); an open list is refilled,
    // losing its scroll position, only when its options really change.
    const auto sameOption = [](const ChooserOption& a, const ChooserOption& b) { return a.id == b.id && a.name == b.name; };
    if (std::equal(options.begin(), options.end(), options_.begin(), options_.end(), sameOption)) return;
    options_ = std::move(options);
    refreshLabel();
    if (isOpen()) fillList();
}

void FormChooser::setSelection(const std::string& id)
{
    selection_ = id;
    refreshLabel();
}

QString FormChooser::currentName() const
{
    for (const auto& option : options_)
        if (option.id == selection_) return QString::fromStdString(option.name);
    return QString::fromStdString(selection_);
}

std::vector<ChooserOption> FormChooser::shown() const
{
    const std::string key = searchKey(query_);
    if (key.empty()) return options_;
    std::vector<ChooserOption> kept;
    for (const auto& option : options_)
        if (text::lowercased(option.name).find(key) != std::string::npos) kept.push_back(option);
    return kept;
}

void FormChooser::setQuery(const QString& query)
{
    query_ = query;
    if (search_->text() != query) search_->setText(query);
    fillList();
    // What was typed lights the first row that matches, so Return picks it.
    if (!searchKey(query_).empty() && list_->count() > 0) {
        list_->setCurrentRow(0);
        pointerLit_ = false;
    }
}

bool FormChooser::isOpen() const { return popup_->isVisible(); }

void FormChooser::toggle()
{
    if (isOpen()) {
        popup_->hide();
        return;
    }
    // A window moved before it exists is placed by its frame; made first,
    // it is placed by its contents, as every later move places it.
    popup_->winId();
    fillList();
    band_ = openingBand();
    top_ = std::numeric_limits<int>::max();
    place();
    popup_->show();
    if (searchRow_->isVisible()) search_->setFocus();
    else popup_->setFocus();
    // The current choice comes into the middle of the list; none leaves it at the top.
    int chosen = -1;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->data(kChosenRole).toBool()) chosen = i;
    if (chosen >= 0) list_->scrollToItem(list_->item(chosen), QAbstractItemView::PositionAtCenter);
    // Opened on a search kept from the last opening, the list lights the
    // chosen row, or else the first match, as typing that search did, so
    // Return picks it.
    if (!searchKey(query_).empty() && list_->count() > 0) {
        list_->setCurrentRow(std::max(chosen, 0));
        pointerLit_ = false;
    }
}

void FormChooser::pick(const std::string& id)
{
    selection_ = id;
    refreshLabel();
    popup_->hide();
    emit picked(id);
}

void FormChooser::fillList()
{
    searchRow_->setVisible(options_.size() >= kSearchFrom);
    list_->clear();  // and nothing is lit
    const auto rows = shown();
    for (const auto& option : rows) {
        auto* item = new QListWidgetItem(QString::fromStdString(option.name), list_);
        item->setData(Qt::UserRole, QString::fromStdString(option.id));
        item->setData(kChosenRole, option.id == selection_);
    }
    if (isOpen()) place();
}

int FormChooser::chromeHeight() const
{
    return 2 * kEdge + (options_.size() >= kSearchFrom ? searchRow_->sizeHint().height() : 0);
}

QRect FormChooser::openingBand() const
{
    const QRect screen = this->screen()->availableGeometry();
    const QPoint corner = mapToGlobal(QPoint());
    const int below = screen.bottom() - (corner.y() + height() + 4) + 1, above = corner.y() - 4 - screen.top();
    const int whole = chromeHeight() + listHeight(int(options_.size()), list_->fontMetrics());
    const bool up = whole > below && above > below;
    // As tall as every option needs, or the room on that side, so a list
    // opened on a search kept from the last opening grows back when it is
    // cleared.
    const int tall = std::min(whole, up ? above : below);
    const int x = std::clamp(corner.x(), screen.left(), screen.right() + 1 - popup_->width());
    return {x, up ? corner.y() - 4 - tall : corner.y() + height() + 4, popup_->width(), tall};
}

void FormChooser::place()
{
    const QFontMetrics metrics = list_->fontMetrics();
    // Where the band is short, the list gives up rows, keeping at least one.
    const int room = std::max(band_.height() - chromeHeight(), rowHeight(metrics) + 8);
    list_->setFixedHeight(std::min(listHeight(list_->count(), metrics), room));
    popup_->adjustSize();
    // Below its button the list hangs from the band's top. Above, it rests
    // on the button as it opens; its top then holds while a search shortens
    // it and rises as far as the band when a search is cleared.
    if (band_.bottom() < mapToGlobal(QPoint()).y()) {
        top_ = std::max(std::min(top_, band_.bottom() + 1 - popup_->height()), band_.top());
        popup_->move(band_.left(), top_);
    } else {
        popup_->move(band_.topLeft());
    }
}

void FormChooser::moveLight(int step)
{
    const int count = list_->count();
    if (count == 0) return;
    int from = list_->currentRow();
    for (int i = 0; from < 0 && i < count; ++i)
        if (list_->item(i)->data(kChosenRole).toBool()) from = i;
    const int to = from < 0 ? (step > 0 ? 0 : count - 1) : std::clamp(from + step, 0, count - 1);
    list_->setCurrentRow(to);
    pointerLit_ = false;
    list_->scrollToItem(list_->item(to));
}

bool FormChooser::takeKey(int key)
{
    switch (key) {
    case Qt::Key_Down: moveLight(1); return true;
    case Qt::Key_Up: moveLight(-1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const QListWidgetItem* item = list_->currentItem()) pick(item->data(Qt::UserRole).toString().toStdString());
        return true;
    case Qt::Key_Escape: popup_->hide(); return true;
    default: return false;
    }
}

bool FormChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport()) {
        // The row under the pointer is lit; leaving the rows puts that light
        // out. A row the keys lit stays lit when a search shrinks the list
        // from under a pointer that never moved.
        if (event->type() == QEvent::MouseMove) {
            const QModelIndex under = list_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (under != list_->currentIndex()) list_->setCurrentIndex(under);
            pointerLit_ = true;
        } else if (event->type() == QEvent::Leave && pointerLit_) {
            list_->setCurrentIndex({});
        }
    } else if ((watched == search_ || watched == popup_) && event->type() == QEvent::KeyPress) {
        return takeKey(static_cast<QKeyEvent*>(event)->key());
    }
    return ChooserButton::eventFilter(watched, event);
}

void FormChooser::refreshLabel()
{
    setAccessibleName(tr("%1: %2").arg(title_, currentName()));
    update();
}

}  // namespace vt
