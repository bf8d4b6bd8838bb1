/*
 * Builds the inspector group for video effects: two grids of tiles, one per kind of move, that add
 * a move at the playhead; an editor for the selected placed move; Auto Zoom and Remove All buttons
 * with a note on what Auto Zoom did; and a list of every placed move. The section keeps no copy of
 * the moves: refresh rereads the count, note, editor and list from EditorModel and runs on each
 * change to placed moves, timeline selection or project. Edits to the selected move go through
 * edit, which does nothing when no move is selected. Tile sizes are worked out from the font, so
 * tiles side by side share one height and names wrap only between words.
 */
#include "ui/inspector/MotionSection.h"
#include "ui/theme/NumberText.h"

#include "editor/EditorModel.h"
#include "model/TimeFormat.h"
#include "model/Timeline.h"
#include "ui/inspector/CompactButton.h"
#include "ui/inspector/DragTile.h"
#include "ui/inspector/FeaturePanel.h"
#include "ui/inspector/InlineButton.h"
#include "ui/inspector/InspectorGroup.h"
#include "ui/inspector/InspectorRow.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/RowDivider.h"
#include "ui/inspector/RowNote.h"
#include "ui/inspector/SwitchRow.h"
#include "ui/inspector/TimelinePayload.h"
#include "ui/inspector/ValueRow.h"
#include "ui/theme/Theme.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vt::ui {

namespace {

using K = MotionEffect::Kind;

// Builds the string from the view's pointer and length, so the view need not end in a null
// character.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString name(K kind) { return text(json::enumText(kind)); }

// The order of each list is the order of its grid's tiles and of the Effect menu's items; the size
// helpers below scan both lists, so a kind added here changes every tile's size.
const std::vector<K> cameraKinds{K::zoomIn, K::zoomOut, K::punchIn, K::pop, K::shake};
const std::vector<K> lookKinds{K::fadeIn, K::fadeOut, K::flash, K::blurIn, K::blackWhite, K::glitch};

// A glyph standing in for each kind's symbol.
QString glyph(K kind)
{
    // Every kind has a case; the empty string after the switch is reached only by a value outside
    // the enum.
    switch (kind) {
    case K::zoomIn: return QStringLiteral("⊕");
    case K::zoomOut: return QStringLiteral("⊖");
    case K::punchIn: return QStringLiteral("⌖");
    case K::pop: return QStringLiteral("✺");
    case K::shake: return QStringLiteral("〰");
    case K::fadeIn: return QStringLiteral("◐");
    case K::fadeOut: return QStringLiteral("◑");
    case K::flash: return QStringLiteral("⚡");
    case K::blurIn: return QStringLiteral("◌");
    case K::blackWhite: return QStringLiteral("◧");
    case K::glitch: return QStringLiteral("▦");
    }
    return {};
}

// Colours the symbol at the left of each list row.
QColor motionTint() { return QColor(0xF2, 0x9F, 0x3D); }

// The tile's fonts: the symbol's and the name's.
QFont iconFont(const QFont& base)
{
    QFont icon = base;
    // The copy keeps the widget font's family and other settings, but its size is always 15
    // points, whatever size the widget's font has.
    icon.setPointSizeF(15);
    icon.setWeight(QFont::Medium);
    return icon;
}

QFont nameFont(const QFont& base)
{
    QFont label = base;
    label.setPointSizeF(9.5);
    label.setWeight(QFont::Medium);
    return label;
}

// The height the symbols' row takes: 18, or the tallest symbol's ink where
// the font that draws it reaches further, so every tile keeps its symbol
// whole and all tiles stay one height.
qreal iconRowHeight(const QFont& base)
{
    // tightBoundingRect measures a glyph's ink, not the font's line height, so a symbol drawn from
    // a fallback font with taller ink is still counted.
    const QFontMetricsF metrics(iconFont(base));
    qreal tallest = 18;
    for (K kind : cameraKinds) tallest = std::max(tallest, metrics.tightBoundingRect(glyph(kind)).height());
    for (K kind : lookKinds) tallest = std::max(tallest, metrics.tightBoundingRect(glyph(kind)).height());
    // Rounded up so the whole ink fits in whole pixels: a tallest ink of 19.3 gives a row of 20.
    return std::ceil(tallest);
}

// kIconGap separates the symbol row from the name; kTilePadding is added above and below when the
// tile must grow past kTileHeight.
constexpr int kIconGap = 4;
constexpr int kTileHeight = 48;
constexpr int kTilePadding = 2;
// The name's room is the tile less 2 on either side; its ink reaches a
// little past its advance, into that inset.
constexpr int kNameInset = 2;

// The narrowest a tile may be: the widest word of any kind's name fits its
// name's room at the names' one size, with a pixel more at either side, so
// a name wraps between its words and is never shrunk below its neighbours'
// size, and a row of six still fits a narrow inspector.
int narrowestTile(const QFont& base)
{
    // SkipEmptyParts keeps doubled spaces from adding empty words, which would measure zero
    // anyway.
    const QFontMetricsF metrics(nameFont(base));
    qreal widest = 0;
    for (const auto* kinds : {&cameraKinds, &lookKinds})
        for (K kind : *kinds)
            for (const QString& word : name(kind).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                widest = std::max(widest, metrics.horizontalAdvance(word));
    // With the widest word 40.2 wide: ceil gives 41, plus 2 × 2 for the insets, plus 2, makes a
    // narrowest tile of 47.
    return int(std::ceil(widest)) + 2 * kNameInset + 2;
}

// How a kind's name is set in a tile `width` wide: on one line where it
// fits, else wrapped between its words; with the size its lines take.
struct NameLayout {
    int flags;
    QSize size;
};

NameLayout nameLayout(const QFont& base, const QString& title, int width)
{
    const QFontMetrics metrics(nameFont(base));
    // Clamped to 1 so a tile narrower than its two insets still measures into a rect of positive
    // width.
    const int room = std::max(1, width - 2 * kNameInset);
    // Wraps only when the whole name is wider than the room: in a 60-wide tile the room is 56, so
    // a name 70 wide wraps and one 50 wide stays on one line. paintEvent draws with these same
    // flags, so it wraps where this measured.
    const int flags = Qt::AlignHCenter | Qt::AlignTop | (metrics.horizontalAdvance(title) > room ? Qt::TextWordWrap : 0);
    // A box 65536 high lets boundingRect return the height of all wrapped lines rather than
    // cutting them off.
    return {flags, metrics.boundingRect(QRect(0, 0, room, 1 << 16), flags, title).size()};
}

// The height the tallest name takes in tiles `width` wide.
int tallestName(const QFont& base, int width)
{
    // Scans every kind in both families, not only this tile's, so every tile leaves the same room
    // for its name.
    int tallest = 0;
    for (const auto* kinds : {&cameraKinds, &lookKinds})
        for (K kind : *kinds) tallest = std::max(tallest, nameLayout(base, name(kind), width).size.height());
    return tallest;
}

// The height of every tile `width` wide: 48, or more where the symbols' row
// and the tallest name need it, so tiles side by side stay one height.
int tileHeight(const QFont& base, int width)
{
    // With a symbol row of 20, a gap of 4, a two-line name of 26 and 2 × 2 padding the sum is 54,
    // past 48; with a one-line name of 13 it is 41, so the tile stays 48.
    return std::max(kTileHeight, int(iconRowHeight(base)) + kIconGap + tallestName(base, width) + 2 * kTilePadding);
}

// One kind as a tile: its symbol over its name, centred, 48 points high
// unless large text needs more.
class MotionTile : public DragTile {
public:
    MotionTile(K kind, std::function<void()> add, QWidget* parent)
        : DragTile(motionPayload(kind), std::move(add), parent), kind_(kind)
    {
        // Fits with whatever width the tile has now; resizeEvent fits again once the grid gives it
        // its real width.
        fitHeight();
        setMinimumWidth(narrowestTile(font()));
        setToolTip(text(blurb(kind)) + QStringLiteral(". Click to add at the playhead, or drag onto the timeline."));
        setAccessibleName(QStringLiteral("Add ") + name(kind));
    }

protected:
    void changeEvent(QEvent* event) override
    {
        DragTile::changeEvent(event);
        // Only a font change alters the measurements; every other event ends after the base class
        // has handled it.
        if (event->type() != QEvent::FontChange) return;
        // The minimum width is set before fitHeight so the height is worked out for the new font's
        // narrowest tile too.
        setMinimumWidth(narrowestTile(font()));
        fitHeight();
    }

    // Tiles of one grid may differ in width by a pixel; all take the height
    // the narrowest of them needs, so a row's tiles stay one height.
    void resizeEvent(QResizeEvent* event) override
    {
        DragTile::resizeEvent(event);
        // The tiles of one grid are direct children of that grid's holder in buildTiles, so this
        // finds this tile's family and none of the other grid's.
        const auto row = parentWidget()->findChildren<MotionTile*>(Qt::FindDirectChildrenOnly);
        int narrowest = width();
        for (const MotionTile* tile : row) narrowest = std::min(narrowest, tile->width());
        // fitHeight only sets a height that differs, so a sibling already at the fitted height is
        // left untouched.
        for (MotionTile* tile : row) tile->fitHeight(narrowest);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Hovering doubles the background's share of the ink colour, from 0.05 to 0.1.
        p.setBrush(QColor(kit::faded(kit::ink(), hovered() ? 0.1 : 0.05)));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        p.setPen(kit::ink());
        const NameLayout title = nameLayout(font(), name(kind_), width());
        // The symbol's row and room for the tallest name, as one block centred
        // in the tile: symbols side by side line up, and so do the names'
        // first lines.
        const qreal iconRow = iconRowHeight(font());
        // Centres the symbol row, gap and tallest name as one block: with height 48, row 18 and
        // tallest name 13, (48 − 35) / 2 is 6.5, floored to 6. Using the tallest name, not this
        // tile's, keeps the first lines of all names level.
        const int top = int(std::floor((height() - (iconRow + kIconGap + tallestName(font(), width()))) / 2));
        p.setFont(iconFont(font()));
        // The symbol's ink is centred in its row, whatever room its font keeps around it.
        const QRectF ink = QFontMetricsF(p.font()).tightBoundingRect(glyph(kind_));
        // Subtracting the ink's centre from the row's centre places the ink itself in the middle:
        // in a tile 60 wide with the ink centred at x 7, the text is drawn from x 23.
        p.drawText(QPointF(width() / 2.0 - ink.center().x(), top + iconRow / 2 - ink.center().y()), glyph(kind_));
        p.setFont(nameFont(font()));
        // The box is the width nameLayout measured (the tile less 2 on each side) and this name's
        // own height, below the symbol row and gap.
        const QRect nameBox(kNameInset, top + int(iconRow) + kIconGap, width() - 2 * kNameInset, title.size.height());
        p.drawText(nameBox, title.flags, name(kind_));
    }

private:
    void fitHeight() { fitHeight(width()); }
    void fitHeight(int narrowest)
    {
        // setFixedHeight sets both the height and the minimum height, so it is called only when
        // either differs from the fit.
        if (const int fit = tileHeight(font(), narrowest); fit != height() || minimumHeight() != fit) setFixedHeight(fit);
    }

    K kind_;
};

// A placed move's row; a click selects it and moves the playhead there.
class ListRow : public QWidget {
public:
    // The title is set demi-bold when the row is selected; the right-hand text is the move's start
    // timecode and its duration with one decimal.
    ListRow(const PlacedMotion& placed, bool selected, std::function<void()> click, QWidget* parent)
        : QWidget(parent), click_(std::move(click)), selected_(selected)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 5, 12, 5);
        row->setSpacing(10);
        auto* icon = kit::label(glyph(placed.effect.kind), 12, QFont::Medium, motionTint(), this);
        icon->setFixedWidth(18);
        row->addWidget(icon);
        row->addWidget(kit::label(name(placed.effect.kind), 12.5, selected ? QFont::DemiBold : QFont::Normal, kit::ink(), this));
        row->addStretch(1);
        row->addWidget(kit::label(QString::fromStdString(formatTimecode(placed.start)) + QStringLiteral(" · ") +
                                      fixedText(placed.effect.duration, 1) + QStringLiteral(" s"),
                                  11, QFont::Normal, kit::secondaryText(), this));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Only a selected row paints; the others show whatever is behind them.
        if (selected_) QPainter(this).fillRect(rect(), QColor(Theme::selected));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The click runs only for a left button released inside the row, so pressing and then
        // dragging out of it does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click_();
    }

private:
    std::function<void()> click_;
    bool selected_;
};

// Moves row into a new holder under a divider and returns the holder; the caller adds the holder
// to its layout and shows or hides the holder to show or hide the row with its divider.
QWidget* withDivider(QWidget* row, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* column = columnUnderDivider(holder);
    row->setParent(holder);
    column->addWidget(row);
    return holder;
}

}  // namespace

MotionSection::MotionSection(EditorModel& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The count label goes into the group's header and stays empty until a move is placed.
    parts_.count = kit::label({}, 11, QFont::Medium, kit::secondaryText());
    auto* group = new InspectorGroup(QStringLiteral("VIDEO EFFECTS"), parts_.count, this);
    outer->addWidget(group);
    auto* intro = new RowNote(QStringLiteral("Click to add at the playhead, or drag onto the timeline. Camera moves zoom and "
                                             "shake the picture while the captions stay still."),
                              group);
    intro->setContentsMargins(intro->contentsMargins() + QMargins(0, 6, 0, 0));
    group->addRow(intro);
    group->addRow(buildTiles(QStringLiteral("Camera"), cameraKinds));
    group->addRow(buildTiles(QStringLiteral("Look"), lookKinds));
    group->addRow(buildEditor());
    group->addRow(new RowDivider(group));
    group->addRow(buildButtons());
    parts_.note = new RowNote({}, group);
    parts_.note->setContentsMargins(parts_.note->contentsMargins() + QMargins(0, 0, 0, 4));
    group->addRow(parts_.note);
    auto* holder = new QWidget(group);
    // list_ is the layout inside holder that rebuildList fills with one row per placed move.
    list_ = rowStack(holder);
    group->addRow(holder);

    // One slot serves all three signals, so any of them brings the whole section up to date.
    for (auto signal : {&EditorModel::placedMotionsChanged, &EditorModel::timelineSelectionChanged, &EditorModel::projectChanged})
        connect(&editor_, signal, this, &MotionSection::refresh);
    // Fills the widgets once, since no signal has fired yet.
    refresh();
}

QString MotionSection::autoNoteText(int added)
{
    // Zero or fewer moves added gives the note that every key line already has a move.
    if (added <= 0) return QStringLiteral("No new moments to add to: every key line already has a move.");
    // The second argument adds the plural ending: 1 gives "Added 1 camera move", 3 gives "Added 3
    // camera moves".
    return QStringLiteral("Added %1 camera move%2 on key lines. Emphasize words (Ctrl+B) to choose them.")
        .arg(added)
        .arg(added == 1 ? QString() : QStringLiteral("s"));
}

std::optional<QString> MotionSection::soundTitle(MotionEffect::Kind kind)
{
    const auto sound = motionSound(kind);
    // A kind with no sound gets no title, and refreshEditor then hides the Sound row.
    if (!sound) return std::nullopt;
    static const std::array<const char*, 4> names{"pop", "whoosh", "hit", "tick"};
    // The value motionSound returns is used as an index into names to name the sound in the row's
    // title.
    return QStringLiteral("Sound (%1)").arg(QString::fromUtf8(names[static_cast<std::size_t>(*sound)]));
}

QWidget* MotionSection::buildTiles(const QString& title, const std::vector<MotionEffect::Kind>& kinds)
{
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(5);
    column->addWidget(kit::label(title, 11, QFont::Medium, kit::secondaryText(), holder));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // Tiles fill rows of six: the index i goes to row i / 6 and column i % 6, so the sixth kind
    // sits at row 0, column 5 and a seventh would start row 1.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const K kind = kinds[i];
        // currentTime is read when the tile is clicked, not when it is built.
        auto* tile = new MotionTile(kind, [this, kind] { editor_.addMotion(kind, editor_.currentTime()); }, holder);
        grid->addWidget(tile, static_cast<int>(i / 6), static_cast<int>(i % 6));
        parts_.tiles.push_back(tile);
    }
    // All six columns stretch alike, even in a grid of five, so the Camera grid's tiles come out
    // as wide as the Look grid's.
    for (int c = 0; c < 6; ++c) grid->setColumnStretch(c, 1);
    column->addLayout(grid);
    return holder;
}

// row is the address of the row pointer because the ValueRow this binding is given to does not
// exist yet; the setter reads it after the constructor has stored the row.
Binding<double> MotionSection::dragBinding(double MotionEffect::*field, ValueRow** row)
{
    return {[this, field] {
                const auto move = editor_.selectedMotion();
                // With no selected move the row shows 0.
                return move ? (*move).*field : 0.0;
            },
            [this, field, row](const double& value) {
                // One undo step per finished edit: a slider drag records its
                // step when it starts, and the release ends it.
                edit([field, value](MotionEffect& m) { m.*field = value; }, !dragging_);
                // After the first change of a slider press records its undo step, dragging_ stays
                // true so the rest of the drag's changes record none; the release callback clears
                // it. A drag through 1.0, 1.1 and 1.2 therefore makes one step.
                if (*row && (*row)->slider() && (*row)->slider()->isSliderDown()) dragging_ = true;
            }};
}

QWidget* MotionSection::buildEditor()
{
    parts_.editor = new QWidget(this);
    auto* column = columnUnderDivider(parts_.editor);

    parts_.kind = new QComboBox(parts_.editor);
    parts_.kind->setAccessibleName(QStringLiteral("Effect"));
    // Each family gets a header item with no data, disabled when the combo's model is a
    // QStandardItemModel, followed by its kinds carrying the kind as an int.
    const auto section = [this](const QString& title, const std::vector<K>& kinds) {
        parts_.kind->addItem(title);
        auto* model = qobject_cast<QStandardItemModel*>(parts_.kind->model());
        if (model) model->item(parts_.kind->count() - 1)->setEnabled(false);
        for (K kind : kinds) parts_.kind->addItem(glyph(kind) + QStringLiteral("  ") + name(kind), static_cast<int>(kind));
    };
    section(QStringLiteral("Camera"), cameraKinds);
    section(QStringLiteral("Look"), lookKinds);
    connect(parts_.kind, &QComboBox::activated, this, [this](int index) {
        const QVariant data = parts_.kind->itemData(index);
        // Header items carry no data, so activating one changes nothing.
        if (!data.isValid()) return;
        const auto kind = static_cast<K>(data.toInt());
        edit([kind](MotionEffect& m) { m.kind = kind; });
    });
    column->addWidget(new InspectorRow(QStringLiteral("Effect"), {}, parts_.kind, parts_.editor));
    column->addWidget(new RowDivider(parts_.editor));

    auto* start = new QWidget(parts_.editor);
    auto* startRow = new QHBoxLayout(start);
    startRow->setContentsMargins(0, 0, 0, 0);
    startRow->setSpacing(8);
    parts_.startsAt = kit::label({}, 12, QFont::Medium, kit::ink(), start);
    startRow->addWidget(parts_.startsAt);
    parts_.playhead = new CompactButton(QStringLiteral("Playhead"), CompactButton::Kind::secondary, start);
    parts_.playhead->setToolTip(QStringLiteral("Start it where the playhead is"));
    connect(parts_.playhead, &QPushButton::clicked, this, [this] {
        const auto move = editor_.selectedMotion();
        // Moves the move's start to the playhead and keeps its duration.
        if (move) editor_.setSpan(TimelineItem{TimelineItem::Kind::motion, move->id}, editor_.currentTime(), move->duration, true);
    });
    startRow->addWidget(parts_.playhead);
    column->addWidget(new InspectorRow(QStringLiteral("Starts at"), {}, start, parts_.editor));
    column->addWidget(new RowDivider(parts_.editor));

    // Shared by both sliders: the end of a drag lets the next change record its own undo step.
    const auto release = [this] { dragging_ = false; };
    parts_.length = new ValueRow(QStringLiteral("Length"), dragBinding(&MotionEffect::duration, &parts_.length),
                                 ValueRow::Options{0.2, 10, 0.1, 1, QStringLiteral(" s"), 1, true, false, std::nullopt},
                                 release, parts_.editor);
    parts_.length->setSliderSnaps(true);
    // Its reset value is the kind's own length, so the row cannot hold it.
    parts_.length->titleLabel()->setToolTip(QStringLiteral("Double-click to reset"));
    // Double-clicks on the Length title reach eventFilter, which resets the length.
    parts_.length->titleLabel()->installEventFilter(this);
    column->addWidget(parts_.length);
    parts_.strength = new ValueRow(QStringLiteral("Strength"), dragBinding(&MotionEffect::strength, &parts_.strength),
                                   ValueRow::Options{0.25, 2, 5, 0, QStringLiteral("%"), 100, true, false, 1.0}, release);
    parts_.strength->setSliderSnaps(true);
    // The holder, not the row, is what refreshEditor hides for fades.
    parts_.strengthRow = withDivider(parts_.strength, parts_.editor);
    column->addWidget(parts_.strengthRow);
    Binding<bool> sound{[this] {
                            const auto move = editor_.selectedMotion();
                            // Off when nothing is selected.
                            return move && move->sound;
                        },
                        [this](const bool& on) { edit([on](MotionEffect& m) { m.sound = on; }); }};
    parts_.sound = new SwitchRow(QStringLiteral("Sound"), sound, {});
    parts_.soundRow = withDivider(parts_.sound, parts_.editor);
    column->addWidget(parts_.soundRow);
    column->addWidget(new RowDivider(parts_.editor));

    auto* footer = new QWidget(parts_.editor);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 8, 12, 8);
    footerRow->setSpacing(8);
    parts_.blurb = kit::label({}, 11.5, QFont::Normal, kit::secondaryText(), footer);
    parts_.blurb->setWordWrap(true);
    footerRow->addWidget(parts_.blurb, 1);
    footerRow->addWidget(new InlineButton(QStringLiteral("Duplicate"), QStringLiteral("⧉"), false, [this] {
        // Acts only while a move is selected.
        if (const auto move = editor_.selectedMotion()) editor_.duplicate(TimelineItem{TimelineItem::Kind::motion, move->id});
    }, footer));
    footerRow->addWidget(new InlineButton(QStringLiteral("Remove"), QStringLiteral("🗑"), false, [this] {
        if (const auto move = editor_.selectedMotion()) editor_.remove(TimelineItem{TimelineItem::Kind::motion, move->id});
    }, footer));
    column->addWidget(footer);
    return parts_.editor;
}

QWidget* MotionSection::buildButtons()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    parts_.autoZoom = new InlineButton(QStringLiteral("Auto Zoom"), QStringLiteral("✨"), false, [this] {
        // The number of moves added becomes the note; autoNote_ lives in this section rather than
        // the editor, so refresh is called here to show it.
        autoNote_ = autoNoteText(editor_.addAutoMotion());
        refresh();
    }, row);
    parts_.autoZoom->setToolTip(QStringLiteral("Punch-ins and slow zoom-ins on emphasized words, else on new sentences"));
    layout->addWidget(parts_.autoZoom);
    layout->addStretch(1);
    parts_.removeAll = new InlineButton(QStringLiteral("Remove All"), QStringLiteral("🗑"), false, [this] {
        editor_.removeAllMotion();
        // Clears the note so an old Auto Zoom result is not shown over an empty timeline.
        autoNote_.reset();
        refresh();
    }, row);
    layout->addWidget(parts_.removeAll);
    return row;
}

bool MotionSection::eventFilter(QObject* watched, QEvent* event)
{
    // Only a double-click on the Length title is handled and consumed; every other event passes to
    // QWidget.
    if (watched == parts_.length->titleLabel() && event->type() == QEvent::MouseButtonDblClick) {
        resetLength();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MotionSection::resetLength()
{
    if (const auto move = editor_.selectedMotion()) {
        // The reset value is the selected kind's default length; without a selection nothing
        // changes.
        const double length = defaultLength(move->kind);
        edit([length](MotionEffect& m) { m.duration = length; });
    }
}

void MotionSection::refresh()
{
    const auto& placed = editor_.placedMotions();
    // With three moves the header reads "3 on timeline"; with none it is blank and Remove All is
    // hidden.
    parts_.count->setText(placed.empty() ? QString() : QStringLiteral("%1 on timeline").arg(placed.size()));
    parts_.removeAll->setVisible(!placed.empty());
    parts_.note->setVisible(autoNote_.has_value());
    parts_.note->setText(autoNote_.value_or(QString()));
    refreshEditor();
    rebuildList();
}

void MotionSection::refreshEditor()
{
    const auto move = editor_.selectedMotion();
    // Without a selection the editor is hidden and none of its controls are touched.
    parts_.editor->setVisible(move.has_value());
    if (!move) return;
    // Header items have no data, so findData only ever matches a kind's item.
    parts_.kind->setCurrentIndex(parts_.kind->findData(static_cast<int>(move->kind)));
    const auto span = editor_.span(TimelineItem{TimelineItem::Kind::motion, move->id});
    // A move whose span is not found shows time 0.
    parts_.startsAt->setText(QString::fromStdString(formatTimecode(span ? span->first : 0)));
    parts_.length->refresh();
    // Fades have no strength, so their Strength row and its divider are hidden.
    parts_.strengthRow->setVisible(move->kind != K::fadeIn && move->kind != K::fadeOut);
    parts_.strength->refresh();
    const auto sound = soundTitle(move->kind);
    parts_.soundRow->setVisible(sound.has_value());
    if (sound) parts_.sound->titleLabel()->setText(*sound);
    parts_.sound->refresh();
    parts_.blurb->setText(text(blurb(move->kind)));
}

void MotionSection::rebuildList()
{
    // Every row is deleted and built again, because a row's selected look is fixed when it is
    // made; parts_.listRows is cleared with them so it holds no deleted rows.
    clearLayout(list_);
    parts_.listRows.clear();
    auto* holder = list_->parentWidget();
    const auto& selection = editor_.timelineSelection();
    for (const PlacedMotion& placed : editor_.placedMotions()) {
        const TimelineItem item{TimelineItem::Kind::motion, placed.effect.id};
        // The start is copied when the row is built, so a click seeks to where the move was at the
        // last rebuild.
        auto* row = new ListRow(placed, selection == item, [this, item, start = placed.start] {
            editor_.setTimelineSelection(item);
            editor_.seekExactly(start);
        }, holder);
        auto* entry = withDivider(row, holder);
        list_->addWidget(entry);
        parts_.listRows.push_back(row);
    }
}

void MotionSection::edit(const std::function<void(MotionEffect&)>& change, bool recordUndo)
{
    const auto move = editor_.selectedMotion();
    // Does nothing without a selection; recordUndo passes through to updateMotion.
    if (move) editor_.updateMotion(move->id, recordUndo, change);
}

}  // namespace vt::ui
