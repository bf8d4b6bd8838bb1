/*
 * Builds a modal reference dialog from the static table in groups(): each group becomes one cell
 * of a two-column grid inside a scroll area, placed between a header row with a default Done
 * button and a wrapped footer note. The constructor only builds widgets, and sizing is left to
 * fitToScreen, which reads the grid through body_ and the scroll area through scroll_. showEvent
 * calls fitToScreen before the window appears and again on the next event-loop turn. It first
 * settles the width, then fixes the scroll area to the grid's height, and shortens it behind a
 * scroll bar only when the whole sheet would overflow the screen's free area.
 */
#include "ui/shell/ShortcutsSheet.h"

#include "ui/theme/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vt {
namespace {

// The length is passed explicitly, so the view needs no terminating null.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Starts from a default QFont, so the application's default family is kept and only size and
// weight change.
QFont sized(qreal points, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

// HexArgb yields #AARRGGBB, so a theme colour's transparency also reaches the style sheet.
QString css(const QColor& c) { return c.name(QColor::HexArgb); }

// One table row: a slot holding the key cap on the left, then the description, which takes all
// extra width and wraps. Because every slot shares the same floor width, descriptions start in one
// column across rows unless a cap is wider.
QWidget* keyRow(std::string_view key, std::string_view description)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* slot = new QWidget;
    auto* slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(0);
    // At least 96 wide, wider when a key cap needs it.
    slotLayout->addSpacerItem(new QSpacerItem(96, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* cap = new QLabel(qs(key));
    cap->setObjectName("keyCap");
    cap->setFont(sized(12, QFont::DemiBold));
    // The sheet is given as a function that reads the Theme colours when it is called, not as a
    // fixed string.
    Appearances::setStyleSheet(cap, [] {
        return QString("color:%1; background:%2; border:1px solid %3; border-radius:5px; padding:2px 6px;")
            .arg(css(Theme::ink), css(Theme::muted), css(Theme::hairline));
    });
    // Left and top alignment lets the cap keep its own width instead of stretching across the
    // slot.
    slotLayout->addWidget(cap, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* text = new QLabel(qs(description));
    text->setObjectName("keyDescription");
    text->setWordWrap(true);
    text->setFont(sized(12.5));
    // Both sides align to the top, so a description that wraps to several lines starts level with
    // its cap.
    layout->addWidget(slot, 0, Qt::AlignTop);
    layout->addWidget(text, 1, Qt::AlignTop);
    return row;
}

}  // namespace

// A function-local static, built once on first call. Its string_views point at string literals and
// so stay valid for the program's life. A key text may appear in more than one group: Delete is
// listed under both Edit and Timeline.
const std::vector<ShortcutsSheet::Group>& ShortcutsSheet::groups()
{
    static const std::vector<Group> table{
        {"Play",
         {{"Space", "Play or pause"},
          {"J", "Play backward (or jump back 2 s)"},
          {"K", "Pause"},
          {"L", "Play forward \u2014 again for 2\u00d7, 4\u00d7"},
          {"Ctrl \u2190  /  Ctrl \u2192", "Go to the start / end"},
          {"\u2190 \u2192", "Step a frame on the timeline (Shift for a second)"},
          {"Shift+Ctrl+F", "Play full screen"}}},
        {"Edit",
         {{"Delete", "Cut the selected words from the video"},
          {"Return", "Retype the selected word"},
          {"Ctrl+B", "Emphasize the selected words"},
          {"Ctrl+Z  /  Shift+Ctrl+Z", "Undo / redo, everywhere"},
          {"Esc", "Let go of the selection"}}},
        {"Timeline",
         {{"Delete", "Remove the selected item"},
          {"Ctrl+D", "Duplicate it"},
          {"Ctrl+=  /  Ctrl+\u2212  /  Ctrl+0", "Zoom in / out / show everything"},
          {"Double-click", "A caption line to rewrite it; a volume line to add a point"}}},
        {"Windows",
         {{"Ctrl+1  Ctrl+2  Ctrl+3", "Transcript, subtitles, timeline"},
          {"Alt+Ctrl+1 \u2026 0",
           "1 Styles, 2 Customize, 3 Voice, 4 Enhance, 5 B-roll, 6 Effects, 7 Hook, 8 Thumbnail, 9 Post, 0 Export"},
          {"Shift+Ctrl+E", "Export"},
          {"Ctrl+O", "Open a video"},
          {"Ctrl+/", "This sheet"}}},
    };
    return table;
}

ShortcutsSheet::ShortcutsSheet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Keyboard Shortcuts"));
    // Only a starting width; fitToScreen may widen it when shown.
    setFixedWidth(680);
    Appearances::setStyleSheet(this, [] {
        return QString("QDialog { background:%1; } QLabel { color:%2; }").arg(css(Theme::surface), css(Theme::ink));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(tr("Keyboard Shortcuts"));
    title->setFont(sized(17, QFont::DemiBold));
    auto* done = new QPushButton(tr("Done"));
    // Default and auto-default make Return press Done, which accepts and closes the dialog.
    done->setDefault(true);
    done->setAutoDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(done);
    layout->addLayout(header);

    // The groups scroll when large text makes them taller than the screen
    // holds; otherwise the area is as tall as they are and never scrolls.
    body_ = new QWidget;
    body_->setAutoFillBackground(false);
    auto* grid = new QGridLayout(body_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(18);
    // Group i goes to row i / 2 and column i % 2. With four groups, 0 and 1 fill row 0 and 2 and 3
    // fill row 1.
    int index = 0;
    for (const Group& group : groups()) {
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        // Headings show the title in capitals, e.g. Play becomes PLAY.
        auto* heading = new QLabel(qs(group.title).toUpper());
        heading->setObjectName("groupTitle");
        QFont headingFont = sized(11, QFont::DemiBold);
        headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        heading->setFont(headingFont);
        Appearances::setStyleSheet(heading, [] { return QString("color:%1;").arg(css(Theme::secondaryText)); });
        column->addWidget(heading);
        for (const auto& [key, description] : group.keys) column->addWidget(keyRow(key, description));
        // The stretch keeps the rows packed at the top when the other cell in the same grid row is
        // taller.
        column->addStretch(1);
        // The cell takes its column's whole width: wrapped descriptions are
        // then as tall as the grid reckons them.
        grid->addWidget(cell, index / 2, index % 2, Qt::AlignTop);
        ++index;
    }
    // Equal stretch splits the width evenly, so the two columns wrap alike.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width and never scrolls sideways, so narrowing only rewraps
    // the descriptions.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With neither the viewport nor the body filling its background, the dialog's surface colour
    // shows through.
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setWidget(body_);
    layout->addWidget(scroll_);

    auto* footer = new QLabel(tr("Space, J, K, L and Delete work wherever the keyboard focus is, except while you type in a text field."));
    footer->setWordWrap(true);
    footer->setFont(sized(11.5));
    Appearances::setStyleSheet(footer, [] { return QString("color:%1;").arg(css(Theme::secondaryText)); });
    layout->addWidget(footer);
}

void ShortcutsSheet::showEvent(QShowEvent* event)
{
    // Sizing before the base class shows the window makes the first visible frame already fit its
    // content, though the frame's extra height may not be counted yet.
    fitToScreen();
    QDialog::showEvent(event);
    // Once the platform has framed it, the frame's height is known.
    QTimer::singleShot(0, this, &ShortcutsSheet::fitToScreen);
}

// Width is settled before height because the grid's wrapped height depends on the width chosen.
void ShortcutsSheet::fitToScreen()
{
    // 680 wide, or wider where large text makes a key cap need it.
    const QMargins margins = layout()->contentsMargins();
    const int sides = margins.left() + margins.right();
    // The grid's minimum width plus the side margins, in the same terms as the dialog's own width.
    const int groupsWidth = body_->layout()->totalMinimumSize().width() + sides;
    // With 22 + 22 margins, a grid minimum of 600 gives groupsWidth 644 and the width stays 680. A
    // grid minimum of 700 gives 744, which wins.
    const int width = std::max({680, layout()->totalMinimumSize().width(), groupsWidth});
    setFixedWidth(width);
    // As tall as the groups, or as much of that as the screen's free area
    // holds below the frame; the groups then scroll. The scroll bar is shown
    // only then: shown once while laying out, it would narrow the groups,
    // wrap them taller than the area and so stay.
    const int groups = body_->layout()->totalHeightForWidth(width - sides);
    // Reset on every call, so a bar turned on by an earlier call does not stay once the groups
    // fit.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFixedHeight(groups);
    // Recomputes the layout now so the height queries below see the new fixed height.
    layout()->activate();
    const QScreen* onScreen = screen();
    // The free height minus what the frame adds above and below the client area. For example, a
    // 1000-tall free area and a 30-pixel frame leave 970. With no screen, room is 0 and the
    // scrolling branch is skipped.
    const int room = onScreen ? onScreen->availableGeometry().height() - (frameGeometry().height() - height()) : 0;
    // Compares the whole sheet's height at this width, including header, footer, margins and
    // spacing, with the room available.
    if (onScreen && layout()->totalHeightForWidth(width) > room) {
        // The scroll bar stands beside the groups, not over them.
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Widens the sheet by the bar's width when the groups would otherwise be squeezed. For
        // example, groupsWidth 744 and a 15-wide bar give 759.
        const int wide = std::max(width, groupsWidth + scroll_->verticalScrollBar()->sizeHint().width());
        setFixedWidth(wide);
        layout()->activate();
        // Everything but the groups, measured at the new width while the area still holds the
        // groups' full height.
        const int rest = layout()->totalHeightForWidth(wide) - groups;
        // The area gets what the screen leaves after the rest, but never less than its own
        // minimum. For example, room 970 and rest 200 give 770. On a very short screen the minimum
        // wins and the sheet can still exceed the screen.
        scroll_->setFixedHeight(std::max(room - rest, scroll_->minimumSizeHint().height()));
        layout()->activate();
    }
    // A fixed final height matching the layout at the actual width, so the sheet cannot be resized
    // by hand.
    setFixedHeight(layout()->totalHeightForWidth(this->width()));
    // The sheet is moved only when its frame sticks out of the free area.
    if (isVisible() && screen() && !screen()->availableGeometry().contains(frameGeometry())) {
        // Kept over its window, moved only as far as the screen needs.
        const QRect free = screen()->availableGeometry();
        const QRect frame = frameGeometry();
        // Each coordinate is clamped into the range that keeps the frame inside the free area. For
        // example, with a free area spanning x 0 to 1919 and an 800-wide frame at x 1500, the
        // upper bound is 1120, so x becomes 1120. The max keeps the bounds ordered, as std::clamp
        // requires, when the frame is larger than the free area, which pins it to the top-left.
        move(std::clamp(frame.x(), free.left(), std::max(free.left(), free.right() + 1 - frame.width())),
             std::clamp(frame.y(), free.top(), std::max(free.top(), free.bottom() + 1 - frame.height())));
    }
}

}  // namespace vt
