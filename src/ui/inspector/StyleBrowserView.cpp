/*
 * Builds the Styles tab as one vertical column: the apply-to box, caption-writing button,
 * translation status row, search field, wrapped category pills in their own scroll area, a header,
 * and a stack holding the look grid or a no-results note. The view keeps three choices (query,
 * category, apply-to); each setter stores its choice and calls the refresh that depends on it.
 * EditorModel and StyleLibrary signals drive the other refreshes. Card clicks go through apply and
 * the card marks through isSelected, both switching on onlyMode. The pills' height is recomputed
 * at each layout from pillRoom, so anything that changes another part's height calls fitPills.
 */
#include "ui/inspector/StyleBrowserView.h"

#include "captions/StyleLibrary.h"
#include "captions/presets/StylePresets.h"
#include "editor/EditorModel.h"
#include "speech/CaptionLanguage.h"
#include "ui/inspector/CompactButton.h"
#include "ui/inspector/FlowLayout.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/PanelCard.h"
#include "ui/inspector/PressableButton.h"
#include "ui/inspector/StyleCard.h"
#include "ui/inspector/StyleGrid.h"
#include "ui/inspector/TranslationStatusRow.h"
#include "ui/theme/MenuText.h"
#include "ui/theme/SegmentedLook.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vt::ui {

namespace {

// Builds the QString from the view's pointer and length, so the text needs no terminating null.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A flat button drawn by the card laid out inside it: it asks for the room
// the card needs, so large text widens the panel rather than cut the card.
class CardButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // With a layout installed, the card inside decides the size; without one the plain push-button
    // size stands.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint(); }
};

// A row laid on the kit's panel background.
std::pair<PanelCard*, QHBoxLayout*> panelRow(double radius, int h, int v, QWidget* parent)
{
    // The card owns the row layout; `h` is the left and right margin, `v` the top and bottom.
    auto* card = new PanelCard(radius, parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(h, v, h, v);
    row->setSpacing(8);
    return {card, row};
}

// The category pills, wrapped to the panel's width. They take as many whole
// rows as `room` gives them, never fewer than one: a row cut across would cut
// its pills' names, and the scroll bar already says there is more.
class PillScroll : public QScrollArea {
public:
    PillScroll(std::function<int()> room, QWidget* parent) : QScrollArea(parent), room_(std::move(room))
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        // The flow layout wraps pills to the width, so only vertical scrolling is needed; the
        // Fixed height policy makes the column use heightForWidth and nothing else.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    }
    bool hasHeightForWidth() const override { return true; }
    // With 24-pixel pills the pitch is 28; a room of 90 gives (90 + 4) / 28 = 3 rows, so 3 * 28 -
    // 4 = 80 pixels, or less if all pills fit in fewer. A negative room is treated as 0, which
    // still gives one row.
    int heightForWidth(int width) const override
    {
        const int all = widget() ? widget()->heightForWidth(width) : 0;
        const int pitch = rowHeight() + kRowGap;
        // A pitch no larger than the gap means no pill has a height yet, so the full content
        // height is used.
        if (pitch <= kRowGap) return all;
        const int rows = std::max(1, (std::max(room_(), 0) + kRowGap) / pitch);
        return std::min(all, rows * pitch - kRowGap);
    }
    // Both hints report the height for the current width, so the column gives the scroll area
    // exactly that many pixels.
    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

private:
    std::function<int()> room_;

    static constexpr int kRowGap = 4;  // the pills' flow layout's spacing

    int rowHeight() const
    {
        // Pills are direct children of the pills widget; each is fixed to the same text-based
        // height, so the first stands for all.
        const auto pills = widget() ? widget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly) : QList<QPushButton*>{};
        return pills.isEmpty() ? 0 : pills.front()->height();  // every pill is as high
    }
};

PressableButton* pill(const QString& title, bool selected, QWidget* parent)
{
    // Category names such as "Knockout & Blend" are text: a bare "&" would
    // make Alt+Space a mnemonic of the pill instead of the play key.
    auto* button = new PressableButton(menuText(title), parent);
    QFont f = button->font();
    f.setPointSizeF(12);
    f.setWeight(selected ? QFont::DemiBold : QFont::Medium);
    button->setFont(f);
    // Only the selected pill is filled, with radius 7; the others show just their text.
    button->setFill(selected ? std::optional(kit::accentFill()) : std::nullopt, 7);
    button->setTextColour(selected ? DynamicColor{kit::onAccent(), kit::onAccent()} : kit::secondaryText());
    button->setProperty("selected", selected);
    // The size comes from the title measured in the pill's final font, plus 20 pixels across and
    // 10 down. Fixing the size keeps every row the same height, which PillScroll's row arithmetic
    // relies on.
    const QSize text = QFontMetrics(f).size(Qt::TextSingleLine, title);
    button->setFixedSize(text.width() + 20, text.height() + 10);
    return button;
}

}  // namespace

StyleBrowserView::StyleBrowserView(EditorModel& editor, OpenCaptionWriting openWriting, QWidget* parent)
    : QWidget(parent), editor_(editor), library_(StyleLibrary::shared()), openWriting_(std::move(openWriting))
{
    // The order parts are added is their order on screen, and pillRoom walks this same layout to
    // sum the others' heights.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeApplyBox());
    column->addWidget(makeWritingButton());
    parts_.translation = new TranslationStatusRow([this] { editor_.setTranslationError(std::nullopt); },
                                                  [this] { editor_.translateToEnglish(); }, this);
    column->addWidget(parts_.translation);
    column->addWidget(makeSearch());
    // The room is asked for lazily, at each layout, so it follows the parts' current heights.
    auto* pillScroll = new PillScroll([this] { return pillRoom(); }, this);
    parts_.pills = new QWidget(pillScroll);
    pillLayout_ = new FlowLayout(4, 4, parts_.pills);  // spacing as PillScroll::kRowGap
    pillLayout_->setContentsMargins(2, 0, 2, 0);
    pillScroll->setWidget(parts_.pills);
    column->addWidget(pillScroll);
    pillScroll_ = pillScroll;
    column->addWidget(makeHeader());
    // The looks take all spare height; pillRoom leaves them two rows of cards.
    column->addWidget(makeLooks(), 1);

    // The selection decides whether the apply box shows and, through onlyMode, which card is
    // marked.
    connect(&editor_, &EditorModel::selectionChanged, this, [this] {
        refreshApplyBox();
        parts_.grid->refreshSelection();
    });
    // A project change can alter the base style, the caption language and the selection's styles,
    // so all three are refreshed.
    connect(&editor_, &EditorModel::projectChanged, this, [this] {
        refreshApplyBox();
        refreshWriting();
        parts_.grid->refreshSelection();
    });
    // Any of the three translation signals redraws the whole status row.
    for (auto changed : {&EditorModel::translatingChanged, &EditorModel::translationStatusChanged,
                         &EditorModel::translationErrorChanged})
        connect(&editor_, changed, this, &StyleBrowserView::refreshTranslation);
    // Saving or deleting a look can add or drop the saved-looks pill and change the listed looks.
    connect(&library_, &StyleLibrary::customChanged, this, [this] {
        refreshPills();
        refreshList();
    });
    // The first fill runs only after every part exists, since each refresh dereferences parts_
    // members.
    refreshApplyBox();
    refreshWriting();
    refreshPills();
    refreshList();
}

QString StyleBrowserView::title(std::optional<StyleCategory> category)
{
    return category ? qs(vt::title(*category)) : QStringLiteral("All styles");
}

QString StyleBrowserView::blurb(std::optional<StyleCategory> category)
{
    return category ? qs(vt::blurb(*category)) : QStringLiteral("Every look, in one place.");
}

// ---- apply to ------------------------------------------------------------------

QWidget* StyleBrowserView::makeApplyBox()
{
    auto* box = new PanelCard(10, this);
    parts_.applyBox = box;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(6);
    auto* segments = new QWidget(box);
    auto* pair = new QHBoxLayout(segments);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(0);
    // The group is exclusive, so checking one segment unchecks the other.
    auto* group = new QButtonGroup(segments);
    parts_.wholeVideo = new QPushButton(QStringLiteral("Whole video"), segments);
    parts_.justSelected = new QPushButton(segments);
    for (auto* b : {parts_.wholeVideo, parts_.justSelected}) {
        b->setCheckable(true);
        group->addButton(b);
        pair->addWidget(b, 1);
    }
    SegmentedLook::apply({parts_.wholeVideo, parts_.justSelected});
    segments->setAccessibleName(QStringLiteral("Apply to"));
    // Clicks go through setOnlySelected, which stores the choice and re-marks the grid; the group
    // alone would only move the check.
    connect(parts_.wholeVideo, &QPushButton::clicked, this, [this] { setOnlySelected(false); });
    connect(parts_.justSelected, &QPushButton::clicked, this, [this] { setOnlySelected(true); });
    stack->addWidget(segments);

    auto* note = new QWidget(box);
    auto* line = new QHBoxLayout(note);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    parts_.applyNote = kit::label({}, 11, QFont::Normal, kit::secondaryText(), note);
    parts_.applyNote->setWordWrap(true);
    line->addWidget(parts_.applyNote, 1);
    line->addSpacing(4);
    parts_.sameAsVideo = new CompactButton(QStringLiteral("Same as the Video"), CompactButton::Kind::secondary, note);
    // Hands applyStyle no look for the selected words, in place of a saved style.
    connect(parts_.sameAsVideo, &QPushButton::clicked, this,
            [this] { editor_.applyStyle(std::nullopt, editor_.selection()); });
    line->addWidget(parts_.sameAsVideo);
    // The name lets refreshApplyBox find this row again, since Parts keeps no pointer to it.
    note->setObjectName(QStringLiteral("applyNoteRow"));
    stack->addWidget(note);
    return box;
}

// The stored choice survives an empty selection and takes effect again once words are selected.
bool StyleBrowserView::onlyMode() const { return onlySelected_ && !editor_.selection().empty(); }

void StyleBrowserView::setOnlySelected(bool only)
{
    onlySelected_ = only;
    refreshApplyBox();
    // Which card is marked depends on onlyMode, so the grid is re-marked whenever the choice
    // changes.
    parts_.grid->refreshSelection();
}

void StyleBrowserView::refreshApplyBox()
{
    const auto& selection = editor_.selection();
    parts_.applyBox->setVisible(!selection.empty());
    // With nothing selected the box is hidden and its texts are left as they were; they are
    // rewritten at the next selection.
    if (selection.empty()) return;
    parts_.justSelected->setText(selection.size() == 1
                                     ? QStringLiteral("Just the selected word")
                                     : QStringLiteral("Just the %1 selected words").arg(qlonglong(selection.size())));
    (onlySelected_ ? parts_.justSelected : parts_.wholeVideo)->setChecked(true);
    auto* noteRow = parts_.applyBox->findChild<QWidget*>(QStringLiteral("applyNoteRow"));
    noteRow->setVisible(onlyMode());
    // A style shared by every selected word names it in the note and shows "Same as the Video";
    // mixed or unstyled words get the general hint and no button.
    const auto shared = editor_.sharedStyle(selection);
    parts_.applyNote->setText(shared ? QStringLiteral("These words use ") + QString::fromStdString(shared->name) + "."
                                     : QStringLiteral("Pick a style for these words; the rest keep the video's style."));
    parts_.sameAsVideo->setVisible(shared.has_value());
    // The box's height may have changed, and with it the room left for the pills.
    fitPills();
}

// ---- caption writing ----------------------------------------------------------------

QWidget* StyleBrowserView::makeWritingButton()
{
    parts_.writing = new CardButton(this);
    parts_.writing->setFlat(true);
    parts_.writing->setCursor(Qt::PointingHandCursor);
    parts_.writing->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
    // As narrow as its row can be, the writing's name shortened: a button
    // otherwise holds its whole width as its least.
    parts_.writing->setSizePolicy(QSizePolicy::Preferred, parts_.writing->sizePolicy().verticalPolicy());
    auto* outer = new QVBoxLayout(parts_.writing);
    outer->setContentsMargins(0, 0, 0, 0);
    auto [card, row] = panelRow(12, 10, 7, parts_.writing);
    // The card lets mouse events through, so clicks anywhere on it reach the button underneath.
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(card);
    parts_.writingGlyph = kit::label({}, 12, QFont::Bold, kit::ink(), card);
    parts_.writingGlyph->setMinimumSize(26, 26);  // a pill when the sample is wider
    parts_.writingGlyph->setAlignment(Qt::AlignCenter);
    Appearances::setStyleSheet(parts_.writingGlyph, [] {
        return QStringLiteral("background: %1; border-radius: 13px;").arg(QColor(kit::muted()).name());
    });
    row->addWidget(parts_.writingGlyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(kit::label(QStringLiteral("Captions look like"), 10.5, QFont::Normal, kit::secondaryText(), card));
    parts_.writingSample = kit::label({}, 13, QFont::DemiBold, kit::ink(), card);
    texts->addWidget(parts_.writingSample);
    row->addLayout(texts);
    row->addStretch(1);
    // The writing's name gives way first where the row is short of room.
    parts_.writingName = kit::elidedLabel(Qt::ElideRight, 11, kit::secondaryText(), card);
    parts_.writingName->setObjectName(QStringLiteral("captionWritingName"));
    row->addWidget(parts_.writingName);
    row->addWidget(kit::label(QStringLiteral("⌄"), 10, QFont::Bold, kit::secondaryText(), card));
    // The button is kept at least as tall as the card it draws.
    parts_.writing->setMinimumHeight(card->sizeHint().height());
    connect(parts_.writing, &QPushButton::clicked, this, [this] {
        // The request is built at each click, so the sheet always sees the current language and
        // translation state.
        if (openWriting_) openWriting_(writingRequest(), this);
    });
    return parts_.writing;
}

void StyleBrowserView::refreshWriting()
{
    const CaptionLanguage& language = CaptionLanguage::find(editor_.project().captionLanguageID);
    // English shows "EN"; every other language shows the glyph of its script.
    parts_.writingGlyph->setText(language.id == "english" ? QStringLiteral("EN") : qs(glyph(language.script)));
    // Never cut, whatever the text size: the name beside it gives way.
    parts_.writingGlyph->setMinimumWidth(std::max(26, parts_.writingGlyph->sizeHint().width()));
    parts_.writingSample->setText(QString::fromStdString(language.sample()));
    parts_.writingName->setFullText(QString::fromStdString(language.name));
    // A change of writing can change the translation's state, so its row is refreshed with it.
    refreshTranslation();
}

void StyleBrowserView::refreshTranslation()
{
    const auto& error = editor_.translationError();
    const auto& stored = editor_.project().translation;
    // Besides the progress, status text and optional error, the row learns whether a translation
    // is in use and whether a stored translation was made from a basis other than the current one.
    parts_.translation->setStatus({editor_.translating(), QString::fromStdString(editor_.translationStatus()),
                                   error ? std::optional(QString::fromStdString(*error)) : std::nullopt,
                                   editor_.usesTranslation(),
                                   stored && stored->basis != editor_.currentTranslationBasis()});
    // The status row may grow or shrink, which changes the pills' room.
    fitPills();
}

CaptionWritingRequest StyleBrowserView::writingRequest()
{
    // The reasons a translation cannot be made do not stop showing one that
    // is stored; only captions taken from the voiceover keep it from view.
    auto unavailable = editor_.translationUnavailableReason();
    if (editor_.project().translation && !editor_.voiceDrivesCaptions()) unavailable.reset();
    // A project with no caption language is offered "latin" as its current writing.
    return {editor_.project().captionLanguageID.value_or("latin"),
            editor_.hasNativeText(),
            std::move(unavailable),
            [&editor = editor_](const std::string& id) { editor.setCaptionLanguage(id); }};
}

// ---- search, pills and header ---------------------------------------------------------

QWidget* StyleBrowserView::makeSearch()
{
    auto [card, row] = panelRow(9, 10, 7, this);
    row->addWidget(kit::label(QStringLiteral("⌕"), 13, QFont::Normal, kit::secondaryText(), card));
    parts_.search = new QLineEdit(card);
    parts_.search->setFrame(false);
    // The placeholder counts every preset, not the looks the current category shows.
    parts_.search->setPlaceholderText(QStringLiteral("Search %1 styles, fonts, effects").arg(StylePresets::all().size()));
    QFont f = parts_.search->font();
    f.setPointSizeF(13);
    parts_.search->setFont(f);
    parts_.search->setStyleSheet(QStringLiteral("background: transparent;"));
    connect(parts_.search, &QLineEdit::textChanged, this, &StyleBrowserView::setQuery);
    row->addWidget(parts_.search, 1);
    parts_.clearSearch = new QToolButton(card);
    parts_.clearSearch->setText(QStringLiteral("✕"));
    parts_.clearSearch->setAutoRaise(true);
    parts_.clearSearch->setToolTip(QStringLiteral("Clear"));
    parts_.clearSearch->setAccessibleName(QStringLiteral("Clear search"));
    parts_.clearSearch->hide();
    // Clearing goes through setQuery, which also empties the field and hides this button.
    connect(parts_.clearSearch, &QToolButton::clicked, this, [this] { setQuery({}); });
    row->addWidget(parts_.clearSearch);
    return card;
}

void StyleBrowserView::setQuery(const QString& query)
{
    // The early return ends the echo: setText below fires textChanged, which calls setQuery again
    // with the same text and stops here, so the list is refreshed once.
    if (query == query_) return;
    query_ = query;
    if (parts_.search->text() != query) parts_.search->setText(query);
    parts_.clearSearch->setVisible(!query_.isEmpty());
    refreshList();
}

void StyleBrowserView::setCategory(std::optional<StyleCategory> category)
{
    // No early return here: picking the current category rebuilds the pills and list as well.
    category_ = category;
    refreshPills();
    refreshList();
}

std::vector<QPushButton*> StyleBrowserView::pills() const
{
    std::vector<QPushButton*> out;
    // Layout items holding no push button are skipped.
    for (int i = 0; i < pillLayout_->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(pillLayout_->itemAt(i)->widget())) out.push_back(b);
    return out;
}

void StyleBrowserView::refreshPills()
{
    // Later, not now: the pill being clicked may be the one asking.
    while (QLayoutItem* item = pillLayout_->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    // Each pill keeps its own category by value, so a click after later rebuilds still picks that
    // category.
    auto add = [this](const QString& title, bool selected, std::optional<StyleCategory> category) {
        auto* b = pill(title, selected, parts_.pills);
        connect(b, &QPushButton::clicked, this, [this, category] { setCategory(category); });
        pillLayout_->addWidget(b);
    };
    // "All" is the selected pill when no category is set.
    add(QStringLiteral("All"), !category_, std::nullopt);
    for (const auto& row : kStyleCategories) {
        // The saved-looks pill appears only while at least one look is saved.
        if (row.category == StyleCategory::mine && library_.custom().empty()) continue;
        add(qs(row.title), category_ == row.category, row.category);
    }
}

QWidget* StyleBrowserView::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(6);
    parts_.title = kit::label({}, 13, QFont::DemiBold, kit::ink(), header);
    row->addWidget(parts_.title);
    parts_.aiBadge = kit::label(QStringLiteral("AI"), 9.5, QFont::DemiBold, kit::ink(), header);
    parts_.aiBadge->setContentsMargins(5, 1, 5, 1);
    Appearances::setStyleSheet(parts_.aiBadge, [] {
        return QStringLiteral("background: %1; border-radius: 4px;").arg(QColor(kit::faded(kit::ink(), 0.1)).name(QColor::HexArgb));
    });
    row->addWidget(parts_.aiBadge);
    parts_.blurb = kit::label({}, 11, QFont::Normal, kit::secondaryText(), header);
    parts_.blurb->setMinimumWidth(0);
    // Ignored lets the row size the blurb instead of its text's width; showBlurb then elides the
    // text to the width it gets.
    parts_.blurb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    parts_.blurb->installEventFilter(this);
    row->addWidget(parts_.blurb, 1);
    parts_.count = kit::label({}, 11, QFont::Normal, kit::secondaryText(), header);
    QFont digits = parts_.count->font();
    // A fixed-width face keeps the count's digits the same width as the number changes.
    digits.setFamily(QStringLiteral("monospace"));
    parts_.count->setFont(digits);
    row->addWidget(parts_.count);
    return header;
}

// ---- the looks --------------------------------------------------------------------------

QWidget* StyleBrowserView::makeLooks()
{
    parts_.looks = new QStackedWidget(this);
    auto* card = new PanelCard(12, parts_.looks);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(card);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The grid asks the view for each card's mark, so re-marking needs only refreshSelection.
    parts_.grid = new StyleGrid(editor_, *scroll, [this](const CaptionStyle& look) { return isSelected(look); });
    scroll->setWidget(parts_.grid);
    // Watched so a change of the grid's width can reclaim room for the pills.
    parts_.grid->installEventFilter(this);
    inside->addWidget(scroll);
    parts_.looks->addWidget(card);
    parts_.noResults = kit::label({}, 13, QFont::Medium, kit::secondaryText(), parts_.looks);
    parts_.noResults->setAlignment(Qt::AlignCenter);
    parts_.noResults->setWordWrap(true);
    // The stack's page 0 is the grid's card and page 1 the no-results note; refreshList switches
    // between them.
    parts_.looks->addWidget(parts_.noResults);
    connect(parts_.grid, &StyleGrid::cardClicked, this, &StyleBrowserView::apply);
    connect(parts_.grid, &StyleGrid::cardMenuRequested, this, [this](const CaptionStyle& look, const QPoint& at) {
        // menuFor gives no menu for built-in looks; exec blocks until the menu closes, after which
        // it is deleted later.
        if (QMenu* menu = menuFor(look)) {
            menu->exec(at);
            menu->deleteLater();
        }
    });
    return parts_.looks;
}

void StyleBrowserView::refreshList()
{
    // The library narrows the looks by category and query; the count, title and page all follow
    // from this one list.
    std::vector<CaptionStyle> styles = library_.styles(category_, query_.toStdString());
    parts_.title->setText(title(category_));
    // The AI badge shows only for the multiline and behind categories.
    parts_.aiBadge->setVisible(category_ == StyleCategory::multiline || category_ == StyleCategory::behind);
    fullBlurb_ = blurb(category_);
    showBlurb();
    parts_.count->setText(QString::number(styles.size()));
    if (styles.empty()) {
        parts_.noResults->setText(QStringLiteral("No Results for “%1”").arg(query_));
        parts_.looks->setCurrentWidget(parts_.noResults);
    } else {
        parts_.looks->setCurrentIndex(0);
    }
    // The grid is reset only when the list differs, so a refresh that changes nothing keeps its
    // cards as they are.
    if (styles != parts_.grid->styles()) parts_.grid->setStyles(std::move(styles));
}

void StyleBrowserView::showBlurb()
{
    // The blurb is elided to the label's current width and refreshed on each resize; the tooltip
    // keeps the whole text.
    const int room = std::max(0, parts_.blurb->width());
    parts_.blurb->setText(parts_.blurb->fontMetrics().elidedText(fullBlurb_, Qt::ElideRight, room));
    parts_.blurb->setToolTip(fullBlurb_);
}

bool StyleBrowserView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parts_.blurb && event->type() == QEvent::Resize) showBlurb();
    if (watched == parts_.grid && event->type() == QEvent::Resize) {
        // Another width makes cards of another height.
        const auto* resize = static_cast<QResizeEvent*>(event);
        // Only a width change matters: card heights follow the width, and so does the least height
        // of two rows of looks.
        if (resize->size().width() != resize->oldSize().width()) fitPills();
    }
    // Returns false every time, so watched widgets still get every event.
    return false;
}

void StyleBrowserView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a change of the view's height alters the room left over for the pills.
    if (event->size().height() != event->oldSize().height()) fitPills();
}

int StyleBrowserView::pillRoom() const
{
    QLayout* column = layout();
    int others = 0, shown = 0;
    for (int i = 0; i < column->count(); ++i) {
        QWidget* part = column->itemAt(i)->widget();
        // Hidden parts take no room; the pills and the looks are the two being shared out, so they
        // are left out of the sum.
        if (!part || part->isHidden() || part == pillScroll_ || part == parts_.looks) continue;
        others += part->hasHeightForWidth() ? part->heightForWidth(width()) : part->sizeHint().height();
        ++shown;
    }
    // The gaps around the shown parts, the pills and the looks.
    const int gaps = column->spacing() * (shown + 1);
    // With height 700, other parts adding to 126 in four rows, spacing 12 (60 of gaps) and two
    // rows of looks needing 300, the pills get 700 - 126 - 60 - 300 = 214 pixels.
    return height() - others - gaps - parts_.grid->leastRowsHeight(2, parts_.grid->width());
}

// The room for the pills is asked for again at the next layout.
void StyleBrowserView::fitPills()
{
    // Marking the scroll area's geometry dirty makes the next layout ask heightForWidth again,
    // which calls pillRoom.
    if (pillScroll_) pillScroll_->updateGeometry();
}

bool StyleBrowserView::isSelected(const CaptionStyle& look) const
{
    // In only-mode the marked card is the style every selected word shares, and none when they
    // differ; otherwise it is the project's base style.
    if (onlyMode()) {
        const auto shared = editor_.sharedStyle(editor_.selection());
        return shared && shared->id == look.id;
    }
    return look.id == editor_.project().baseStyleID;
}

void StyleBrowserView::apply(const CaptionStyle& look)
{
    // In only-mode the look goes to the selected words; otherwise it is applied as the video's
    // preset.
    if (onlyMode())
        editor_.applyStyle(look, editor_.selection());
    else
        editor_.applyPreset(look);
}

QMenu* StyleBrowserView::menuFor(const CaptionStyle& look)
{
    if (look.category != StyleCategory::mine) return nullptr;
    auto* menu = new QMenu(this);
    QAction* remove = menu->addAction(QStringLiteral("Delete Style"));
    // The look is captured by value, so the action still deletes the right style after the grid's
    // list changes.
    connect(remove, &QAction::triggered, this, [this, look] { library_.remove(look); });
    return menu;
}

}  // namespace vt::ui
