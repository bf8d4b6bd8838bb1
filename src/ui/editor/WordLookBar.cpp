/*
 * Builds one row of controls for the selected caption words and sends every edit through
 * EditorModel::updateLook on the current selection. The buttons change the whole selection as
 * recorded steps. refresh() then reads the primary word's look back into the readout, the swatch
 * and the clear button, and it runs whenever the editor reports a change to the selection or the
 * project. The colour dialog works in stages: it first saves each selected word's colour, then
 * applies unrecorded live colours, and at the end restores the saved colours before it records the
 * final choice.
 */
#include "ui/editor/WordLookBar.h"

#include "editor/EditorModel.h"
#include "editor/WordLookEdits.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/SymbolButton.h"
#include "ui/inspector/CompactButton.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/LineStyleMenu.h"
#include "ui/theme/LookColor.h"
#include "ui/theme/Theme.h"

#include <QColorDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace vt::ui {

namespace {

// A 16-high vertical rule between groups of controls. Its colour is the theme's hairline, written
// as ARGB hex so that any alpha in it is kept.
QWidget* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(16);
    Appearances::setStyleSheet(line, [] { return QStringLiteral("color: %1;").arg(QColor(Theme::hairline).name(QColor::HexArgb)); });
    return line;
}

// The size readout's text for a scale, in whole percent.
QString percentText(double scale) { return QString::number(std::lround(scale * 100)) + QStringLiteral("%"); }

// The longest of its texts that fits its width on one line, else nothing.
class HintLabel : public QLabel {
public:
    HintLabel(QStringList texts, QWidget* parent) : QLabel(parent), texts_(std::move(texts))
    {
        setMinimumWidth(0);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // The preferred width is that of the first text, so the layout offers that much room when it
    // can. The minimum width of zero lets the layout squeeze the label to nothing.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(texts_.value(0)), fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QString shown;
        // Texts are tried in order, so they must be listed longest first. If the label is narrower
        // than every text, it shows an empty string.
        for (const QString& t : texts_)
            if (fontMetrics().horizontalAdvance(t) <= width()) {
                shown = t;
                break;
            }
        setText(shown);
        QLabel::resizeEvent(event);
    }

private:
    QStringList texts_;
};

// The colour well: the colour in a rounded swatch.
class Swatch : public QToolButton {
public:
    Swatch(std::function<QColor()> colour, QWidget* parent) : QToolButton(parent), colour_(std::move(colour))
    {
        setFixedSize(34, 20);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1-pixel outline on pixel centres inside the widget. The
        // fill sits a further 2 in, with a smaller radius (4 against 6), so a gap shows between
        // the fill and the outline.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        // The colour is asked for on each paint, so the update() call in refresh() is enough to
        // show a new colour.
        p.setBrush(colour_());
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 4, 4);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(Theme::border), 1));
        p.drawRoundedRect(r, 6, 6);
    }

private:
    std::function<QColor()> colour_;
};

// The help text serves as both the tooltip and the accessible name. The symbol is drawn at size 12
// inside the given frame.
SymbolButton* iconButton(const QString& symbol, QSize frame, const QString& help, QWidget* parent)
{
    auto* button = new SymbolButton(symbol, frame, 12, parent);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

}  // namespace

WordLookBar::WordLookBar(EditorModel& editor, QWidget* parent) : PanelCard(10, parent), editor_(editor)
{
    setToolTip(tr("Drag a caption word in the paused preview to move it"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    EditorIcons::show(icon, "character.cursor.ibeam", Theme::secondaryText, 14);
    // Whole where the bar has the room, else shortened with an ellipsis.
    count_ = kit::elidedLabel(Qt::ElideRight, 12, Theme::ink, this, QFont::DemiBold);
    count_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    smaller_ = iconButton("minus", {20, 22}, tr("Smaller"), this);
    readout_ = kit::label({}, 11.5, QFont::Medium, Theme::ink, this);
    QStringList sizes;
    // One text for each whole percent between the smallest and largest scale. holdWidest keeps the
    // readout as wide as the widest of them, so the buttons beside it don't shift as the value
    // changes.
    for (long percent = std::lround(WordLookEdits::smallestScale * 100); percent <= std::lround(WordLookEdits::largestScale * 100); ++percent)
        sizes << percentText(percent / 100.0);
    kit::holdWidest(*readout_, sizes);
    readout_->setAlignment(Qt::AlignCenter);
    bigger_ = iconButton("plus", {20, 22}, tr("Bigger"), this);
    // The swatch reads shownColor() each time it paints, so it always follows the primary word's
    // current look.
    well_ = new Swatch([this] { return shownColor(); }, this);
    well_->setAccessibleName(tr("Color"));
    well_->setToolTip(tr("Color for just these words"));
    clearColor_ = iconButton("arrow.uturn.backward", {22, 22}, tr("Back to the style's color"), this);
    // Built on the selection as it is now; refresh() keeps it in step through setIDs.
    styleMenu_ = new LineStyleMenu(editor, editor.selection(), this);
    reset_ = new CompactButton(tr("Reset"), CompactButton::Kind::secondary, this);
    reset_->setToolTip(tr("Back to how the style draws these words"));
    reset_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hint_ = new HintLabel({tr("Drag a word in the preview to move it"), tr("Drag to move")}, this);
    kit::setTextColour(hint_, Theme::secondaryText);

    row->addWidget(icon);
    row->addWidget(count_);
    row->addWidget(divider(this));
    row->addWidget(kit::label(tr("Size"), 11.5, QFont::Normal, Theme::secondaryText, this));
    row->addWidget(smaller_);
    row->addWidget(readout_);
    row->addWidget(bigger_);
    row->addWidget(divider(this));
    row->addWidget(kit::label(tr("Color"), 11.5, QFont::Normal, Theme::secondaryText, this));
    row->addWidget(well_);
    row->addWidget(clearColor_);
    row->addWidget(divider(this));
    row->addWidget(styleMenu_);
    row->addWidget(divider(this));
    row->addWidget(reset_);
    // Only the hint has stretch, so it takes the leftover width and is the first to shrink, which
    // makes HintLabel fall back to its shorter text.
    row->addWidget(hint_, 1);

    // Each button edit applies to the whole current selection as one recorded step.
    auto apply = [this](std::function<void(WordLook&)> change) {
        editor_.updateLook(editor_.selection(), true, change);
    };
    connect(smaller_, &QToolButton::clicked, this, [apply] { apply(WordLookEdits::smaller); });
    connect(bigger_, &QToolButton::clicked, this, [apply] { apply(WordLookEdits::larger); });
    connect(clearColor_, &QToolButton::clicked, this, [apply] { apply(WordLookEdits::clearColor); });
    connect(reset_, &QPushButton::clicked, this, [apply] { apply(WordLookEdits::reset); });
    connect(well_, &QToolButton::clicked, this, &WordLookBar::openColorDialog);

    for (auto signal : {&EditorModel::selectionChanged, &EditorModel::projectChanged})
        connect(&editor, signal, this, &WordLookBar::refresh);
    // Fills the controls once now, before any signal has arrived.
    refresh();
}

QString WordLookBar::countText(std::size_t count)
{
    // For example, 1 gives "This word", 3 gives "3 words", and 0 gives "0 words".
    return count == 1 ? tr("This word") : QString::number(count) + tr(" words");
}

bool WordLookBar::resetEnabled(const EditorModel& editor)
{
    // Walks the whole transcript. A selected word with no look, or with a default look, does not
    // enable Reset.
    for (const Word& w : editor.transcript())
        if (editor.selection().contains(w.id) && w.look && !w.look->isDefault()) return true;
    return false;
}

QColor WordLookBar::shownColor() const
{
    const auto primary = editor_.primarySelection();
    // With no primary word, the default look is shown. A look with no colour of its own shows the
    // project style's text colour.
    const WordLook look = primary ? editor_.look(*primary) : WordLook::defaultLook();
    return toQColor(look.color.value_or(editor_.project().style.textColor));
}

void WordLookBar::refresh()
{
    const auto primary = editor_.primarySelection();
    const WordLook look = primary ? editor_.look(*primary) : WordLook::defaultLook();
    count_->setFullText(countText(editor_.selection().size()));
    styleMenu_->setIDs(editor_.selection());
    // The scale is rounded to a whole percent: 1.25 becomes 125, shown as "125%" and read as "Size
    // 125 percent".
    const long percent = std::lround(look.scale * 100);
    readout_->setText(percentText(look.scale));
    readout_->setAccessibleName(tr("Size ") + QString::number(percent) + tr(" percent"));
    // The clear button shows only while the primary word has a colour of its own.
    clearColor_->setVisible(look.color.has_value());
    reset_->setEnabled(resetEnabled(editor_));
    well_->update();
}

void WordLookBar::openColorDialog()
{
    // Allows only one dialog at a time; with nothing selected there is nothing to colour.
    if (dialog_ || editor_.selection().empty()) return;
    colorsBefore_.clear();
    // Saves every selected word's colour, including an absent one, so that restoring can remove a
    // colour as well as put one back.
    for (const Uuid& id : editor_.selection()) colorsBefore_[id] = editor_.look(id).color;
    dialog_ = new QColorDialog(shownColor(), this);
    dialog_->setOption(QColorDialog::DontUseNativeDialog);
    dialog_->setWindowTitle(tr("Color"));
    // The dialog deletes itself once closed, and the QPointer then reads null.
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    // The ids are fixed when the dialog opens and copied into the handlers, so the words being
    // coloured stay the same even if the selection changes while the dialog is open.
    std::set<Uuid> ids;
    for (const auto& [id, colour] : colorsBefore_) ids.insert(id);
    // Live: the picture follows each colour the dialog reports, unrecorded.
    connect(dialog_, &QColorDialog::currentColorChanged, this, [this, ids](const QColor& colour) {
        if (colour.isValid()) editor_.updateLook(ids, false, WordLookEdits::color(toRGBA(colour)));
    });
    // Finished: back to where the choice began, then the choice as one step.
    connect(dialog_, &QColorDialog::colorSelected, this, [this, ids](const QColor& colour) {
        // Restoring first makes the recorded step run from the colours before the dialog opened
        // rather than from the last live colour.
        restoreColors();
        editor_.updateLook(ids, true, WordLookEdits::color(toRGBA(colour)));
    });
    connect(dialog_, &QDialog::rejected, this, &WordLookBar::restoreColors);
    // A finished dialog is done with, though its deletion waits for the event loop.
    connect(dialog_, &QDialog::finished, this, [this] { dialog_ = nullptr; });
    dialog_->open();
}

QColorDialog* WordLookBar::colorDialog() const { return dialog_.data(); }

void WordLookBar::restoreColors()
{
    // Each word gets back its own saved colour, unrecorded. An absent saved colour clears the
    // word's colour again.
    for (const auto& [id, colour] : colorsBefore_)
        editor_.updateLook({id}, false, [colour = colour](WordLook& look) { look.color = colour; });
}

}  // namespace vt::ui
