/*
 * Builds the Enhance tab's color group: a grid of look cards, an intensity row shown only while a
 * look other than "none" is chosen, and four collapsible slider sections taken from the sections()
 * table, each with its own reset row. Every control reads and writes through GradeActions.
 * Project, busy and auto-enhance signals drive refresh(), which sets states and summaries, and
 * poster-frame and preview signals drive refreshCards(), which fetches pictures. Hovering a card
 * previews its look, leaving clears the preview, and a release inside the card sets the look. An
 * event filter on the card container gives all cards one shared width on each resize.
 */
#include "ui/inspector/ColorGroup.h"
#include "ui/theme/NumberText.h"

#include "editor/GradeActions.h"
#include "model/ColorLook.h"
#include "ui/inspector/DisclosureSection.h"
#include "ui/inspector/FlowLayout.h"
#include "ui/inspector/HoldButton.h"
#include "ui/inspector/InlineButton.h"
#include "ui/inspector/InspectorGroup.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/RowDivider.h"
#include "ui/inspector/ValueRow.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vt::ui {

namespace {

// The narrowest a card may be, the gap between cards in the flow, and the picture's height, with
// the name drawn below it.
constexpr int minCardWidth = 62;
constexpr int cardSpacing = 8;
constexpr int pictureHeight = 80;

// Widest single space-separated word of text in this font; 0 when the text has no words.
double widestWord(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

}  // namespace

// ---- look cards -------------------------------------------------------------------------

LookCard::LookCard(EditorModel& editor, GradeActions& grade, const ColorLook& look, QWidget* parent)
    : QWidget(parent), editor_(editor), grade_(grade), id_(look.id), name_(QString::fromUtf8(look.name.data(), static_cast<qsizetype>(look.name.size())))
{
    // Starts at the minimum width; the group's event filter replaces it with the shared width on
    // each resize.
    setFixedSize(minCardWidth, sizeHint().height());
    setAccessibleName(name_);
    setCursor(Qt::PointingHandCursor);
}

// Room under the picture for a name on two lines.
QSize LookCard::sizeHint() const
{
    // The bolder font is measured whether or not the card is chosen: a line spacing of 13.2 rounds
    // up to 14, so the card is 80 + 4 + 28 = 112 tall.
    return {minCardWidth, pictureHeight + 4 + 2 * int(std::ceil(QFontMetricsF(nameFont(true)).lineSpacing()))};
}

QFont LookCard::nameFont(bool selected) const
{
    QFont f = font();
    // Every name uses the same size; only the weight changes with selection.
    f.setPointSizeF(10.5);
    f.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    return f;
}

// Room for the name's widest word at its full size, chosen (the bolder
// weight), with the little its ink reaches past its advance on either side:
// a name is never shrunk below its neighbours' size to fit its card.
int LookCard::smallestWidth() const
{
    // A widest word measuring 70.3 gives 71 + 8 = 79; a name with only short words still gets 62.
    return std::max(minCardWidth, int(std::ceil(widestWord(name_, nameFont(true)))) + 8);
}

int ColorGroup::cardWidth(int rowWidth, int smallest)
{
    smallest = std::max(smallest, minCardWidth);
    // Each column takes one card plus one gap, and the last column needs no gap: a 300-wide row at
    // 62 fits (300 + 8) / 70 = 4 columns.
    const int columns = std::max(1, (rowWidth + cardSpacing) / (smallest + cardSpacing));
    // The cards share what is left: (300 − 3 × 8) / 4 = 69. A row narrower than one card still
    // gets one column at the smallest width, so a 50-wide row gives 62 and the card overflows it.
    return std::max(smallest, (rowWidth - cardSpacing * (columns - 1)) / columns);
}

// Read live from the grade, so the cards keep no selection state of their own.
bool LookCard::isSelected() const { return grade_.grade().look == id_; }

QString LookCard::badgeText(double intensity) { return QString::number(std::lround(intensity * 100)) + QStringLiteral("%"); }

void LookCard::refresh()
{
    // Asks the grade for this look's picture; paintEvent draws whatever lookPreviews holds for
    // this id.
    grade_.ensureLookPreview(ColorLook::find(id_));
    showSelection();
}

void LookCard::showSelection()
{
    // The "none" look gets neither this tooltip nor the intensity badge in paintEvent.
    setToolTip(isSelected() && id_ != "none" ? QStringLiteral("Intensity (change it below)") : QString());
    update();
}

void LookCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    const QRectF frame(0, 0, width(), pictureHeight);
    QPainterPath shape;
    shape.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.save();
    p.setClipPath(shape);
    QColor scrim = Theme::mediaScrim;
    // The theme's media scrim at 85% of its own opacity is the background while no picture is
    // cached.
    scrim.setAlphaF(scrim.alphaF() * 0.85);
    p.fillRect(frame, scrim);
    const auto& previews = grade_.lookPreviews();
    if (const auto it = previews.find(id_); it != previews.end()) {
        const QImage& picture = it->second;
        // Scaled to cover the frame without distortion and centred, with the rounded clip trimming
        // the overflow: a 160×90 picture in a 62×80 frame becomes about 142×80.
        const QSizeF fill = QSizeF(picture.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(frame.center() - QPointF(fill.width() / 2, fill.height() / 2), fill), picture);
    } else {
        p.setPen(kit::faded(Qt::white, 0.7));
        // Placeholder until a picture arrives; a lookPreviewsChanged signal reaches refreshCards,
        // which repaints the card.
        p.drawText(frame, Qt::AlignCenter, QStringLiteral("…"));
    }
    if (selected && id_ != "none") {
        QFont f = font();
        f.setPointSizeF(9.5);
        f.setBold(true);
        p.setFont(f);
        const QString badge = badgeText(grade_.grade().intensity);
        const QSizeF text = QFontMetricsF(f).size(0, badge);
        // A pill in the bottom right, 4 in from the edges and padded 10 wide and 4 tall: on a
        // 62-wide card with 30×14 text it spans x 18 to 58 and y 58 to 76.
        const QRectF pill(frame.right() - 4 - text.width() - 10, frame.bottom() - 4 - text.height() - 4, text.width() + 10, text.height() + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kit::accentFill()));
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        p.setPen(kit::onAccent());
        p.drawText(pill, Qt::AlignCenter, badge);
    }
    // Restored before the outline so the rounded clip cannot cut off the outer half of the stroke.
    p.restore();
    p.setBrush(Qt::NoBrush);
    if (selected) {
        // A 2.5 stroke inset by half its width keeps the whole border inside the card.
        p.setPen(QPen(QColor(kit::accent()), 2.5));
        p.drawRoundedRect(frame.adjusted(1.25, 1.25, -1.25, -1.25), 7, 7);
    } else {
        p.setPen(QPen(QColor(kit::hairline()), 1));
        p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    // The name shows whole at its one size: on one line when it fits, else a
    // word a line (the grid makes every card as wide as the widest word).
    p.setFont(nameFont(selected));
    p.setPen(selected ? kit::ink() : kit::secondaryText());
    // The name gets everything below the picture and its 4-point gap.
    const QRectF nameBox(0, pictureHeight + 4, width(), height() - pictureHeight - 4);
    p.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, name_);
}

void LookCard::enterEvent(QEnterEvent*)
{
    // Hovering the chosen card previews nothing, since its look already shows; any other card
    // previews its own look until the pointer leaves.
    grade_.setPreviewLook(isSelected() ? std::nullopt : std::optional(id_));
}

void LookCard::leaveEvent(QEvent*) { grade_.setPreviewLook(std::nullopt); }

void LookCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with another button or outside the card does nothing, so dragging off a card
    // cancels the choice.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // The hover preview ends as the look becomes the real choice.
    grade_.setPreviewLook(std::nullopt);
    grade_.setLook(id_);
}

// ---- the group ----------------------------------------------------------------------------

const std::vector<std::pair<QString, std::vector<GradeSlider>>>& ColorGroup::sections()
{
    // Light and Color fields run from −1 to 1 and are shown signed; Detail and Effects run from 0
    // to 1. refresh pairs these entries by index with parts_.sections, so their order matters.
    static const std::vector<std::pair<QString, std::vector<GradeSlider>>> table{
        {QStringLiteral("Light"),
         {{QStringLiteral("Exposure"), &VideoGrade::exposure, -1, 1},
          {QStringLiteral("Contrast"), &VideoGrade::contrast, -1, 1},
          {QStringLiteral("Highlights"), &VideoGrade::highlights, -1, 1},
          {QStringLiteral("Shadows"), &VideoGrade::shadows, -1, 1}}},
        {QStringLiteral("Color"),
         {{QStringLiteral("Temperature"), &VideoGrade::temperature, -1, 1},
          {QStringLiteral("Tint"), &VideoGrade::tint, -1, 1},
          {QStringLiteral("Saturation"), &VideoGrade::saturation, -1, 1},
          {QStringLiteral("Vibrance"), &VideoGrade::vibrance, -1, 1}}},
        {QStringLiteral("Detail"),
         {{QStringLiteral("Sharpness"), &VideoGrade::sharpness, 0, 1},
          {QStringLiteral("Clarity"), &VideoGrade::clarity, 0, 1},
          {QStringLiteral("Noise reduction"), &VideoGrade::denoise, 0, 1}}},
        {QStringLiteral("Effects"),
         {{QStringLiteral("Vignette"), &VideoGrade::vignette, 0, 1},
          {QStringLiteral("Film grain"), &VideoGrade::grain, 0, 1},
          {QStringLiteral("Glow"), &VideoGrade::glow, 0, 1}}},
    };
    return table;
}

QString ColorGroup::summary(const std::vector<GradeSlider>& rows, const VideoGrade& grade)
{
    QStringList pieces;
    for (const auto& row : rows) {
        // Reads the slider's field through its member pointer; a field at exactly zero is left
        // out.
        const double v = grade.*row.field;
        if (v == 0) continue;
        // Shown as a percentage: exposure 0.2 gives "Exposure +20", signed because its range goes
        // below zero, and sharpness 0.3 gives "Sharpness 30".
        pieces << row.title + QStringLiteral(" ") + (row.lower < 0 ? signedFixedText(v * 100, 0) : fixedText(v * 100, 0));
    }
    return pieces.isEmpty() ? QStringLiteral("No changes") : pieces.join(QStringLiteral(", "));
}

ColorGroup::ColorGroup(EditorModel& editor, GradeActions& grade, QWidget* parent)
    : QWidget(parent), editor_(editor), grade_(grade), open_(new DisclosureGroup(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The header holds Auto, Hold to compare and Reset, and building it fills the parts_ fields
    // that refresh reads.
    auto* group = new InspectorGroup(QStringLiteral("COLOR"), buildHeader(), this);
    outer->addWidget(group);

    auto* gridBox = new QWidget(group);
    auto* gridColumn = new QVBoxLayout(gridBox);
    gridColumn->setContentsMargins(12, 10, 12, 10);
    gridColumn->setSpacing(8);
    auto* cards = new QWidget(gridBox);
    // The group watches this container's resizes to give every card the same width; see
    // eventFilter.
    cards->installEventFilter(this);
    auto* flow = new FlowLayout(cardSpacing, 10, cards);
    // One card per look, in ColorLook::all() order, kept in parts_.cards for refreshing and
    // sizing.
    for (const ColorLook& look : ColorLook::all()) {
        auto* card = new LookCard(editor_, grade_, look, cards);
        flow->addWidget(card);
        parts_.cards.push_back(card);
    }
    gridColumn->addWidget(cards);
    parts_.analyzing = kit::label(QStringLiteral("Analyzing your video…"), 12, QFont::Normal, kit::secondaryText(), gridBox);
    gridColumn->addWidget(parts_.analyzing);
    group->addRow(gridBox);

    parts_.intensity = new ValueRow(QStringLiteral("Intensity"),
                                    {[this] { return grade_.grade().intensity; },
                                     [this](const double& v) { grade_.setField(&VideoGrade::intensity, v); }},
                                    {0, 1, 5, 0, {}, 100, true, false, 0.8}, {}, group);
    // Named so that refresh can find it and hide it together with the intensity row.
    auto* intensityDivider = new RowDivider(group);
    intensityDivider->setObjectName(QStringLiteral("intensityDivider"));
    group->addRow(intensityDivider);
    group->addRow(parts_.intensity);
    // One icon per section, taken in order by icons[i++]; a fifth entry in sections() would need a
    // fifth icon here.
    static const char* icons[] = {"☀", "💧", "◌", "◐"};
    int i = 0;
    for (const auto& [title, rows] : sections()) {
        group->addRow(new RowDivider(group));
        group->addRow(buildSection(title, QString::fromUtf8(icons[i++]), rows));
    }

    // Project, busy and auto-enhance changes refresh states and summaries; poster-frame and
    // preview changes refresh the cards.
    connect(&editor_, &EditorModel::projectChanged, this, &ColorGroup::refresh);
    connect(&editor_, &EditorModel::autoBusyChanged, this, &ColorGroup::refresh);
    connect(&editor_, &EditorModel::posterFrameChanged, this, &ColorGroup::refreshCards);
    connect(&grade_, &GradeActions::lookPreviewsChanged, this, &ColorGroup::refreshCards);
    connect(&grade_, &GradeActions::autoEnhancedChanged, this, &ColorGroup::refresh);
    // Both run once so the first view matches the model.
    refresh();
    refreshCards();
}

QWidget* ColorGroup::buildHeader()
{
    auto* header = new QWidget;
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    parts_.autoEnhance = new QToolButton(header);
    parts_.autoEnhance->setText(QStringLiteral("✦ Auto"));
    parts_.autoEnhance->setCheckable(true);
    QFont f = parts_.autoEnhance->font();
    f.setPointSizeF(11.5);
    f.setWeight(QFont::Medium);
    parts_.autoEnhance->setFont(f);
    parts_.autoEnhance->setToolTip(
        QStringLiteral("Auto enhance: balance exposure, contrast and color for this video. Click again to undo it."));
    // The checked state after the click is the auto-enhance that is requested; refresh then sets
    // the button back from the model.
    connect(parts_.autoEnhance, &QToolButton::clicked, this, [this](bool on) { grade_.setAutoEnhance(on); });
    line->addWidget(parts_.autoEnhance);
    // Bound to the editor's show-original flag; its tooltip describes pressing and holding.
    parts_.compare = new HoldButton(QStringLiteral("Hold to compare"), QStringLiteral("◉"),
                                    {[this] { return editor_.showOriginal(); }, [this](const bool& v) { editor_.setShowOriginal(v); }}, header);
    QFont small = parts_.compare->font();
    small.setPointSizeF(10);
    parts_.compare->setFont(small);
    parts_.compare->setToolTip(QStringLiteral("Press and hold to see the video before color; let go to see it after"));
    line->addWidget(parts_.compare);
    // A tool button: a push button's style would reserve room for a wider label.
    parts_.reset = new QToolButton(header);
    parts_.reset->setText(QStringLiteral("Reset"));
    parts_.reset->setAutoRaise(true);
    parts_.reset->setCursor(Qt::PointingHandCursor);
    QFont rf = parts_.reset->font();
    rf.setPointSizeF(11.5);
    parts_.reset->setFont(rf);
    kit::setTextColour(parts_.reset, kit::accent());
    parts_.reset->setToolTip(QStringLiteral("Reset all color changes"));
    // Clears the whole grade, while each section's reset passes only its own fields.
    connect(parts_.reset, &QToolButton::clicked, this, [this] { grade_.resetGrade(); });
    line->addWidget(parts_.reset);
    return header;
}

QWidget* ColorGroup::buildSection(const QString& title, const QString& icon, const std::vector<GradeSlider>& rows)
{
    Section s;
    s.section = new DisclosureSection(title, title, icon, *open_);
    for (const GradeSlider& row : rows) {
        auto* value = new ValueRow(row.title,
                                   {[this, f = row.field] { return grade_.grade().*f; },
                                    [this, f = row.field](const double& v) { grade_.setField(f, v); }},
                                   {row.lower, row.upper, 5, 0, {}, 100, true, row.lower < 0, 0.0}, {}, s.section);
        s.section->addRow(value);
        s.rows.push_back(value);
    }
    s.resetRow = new QWidget(s.section);
    auto* line = new QHBoxLayout(s.resetRow);
    line->setContentsMargins(12, 6, 12, 6);
    line->addWidget(kit::label(QStringLiteral("Double-click a name to reset it."), 11, QFont::Normal, kit::secondaryText(), s.resetRow));
    line->addStretch(1);
    // The section's field pointers are copied into the reset lambda, so its button clears only
    // those fields.
    std::vector<GradeActions::Field> fields;
    for (const auto& row : rows) fields.push_back(row.field);
    s.reset = new InlineButton(QStringLiteral("Reset ") + title, {}, false, [this, fields] { grade_.resetGrade(fields); }, s.resetRow);
    line->addWidget(s.reset);
    s.section->addRow(s.resetRow);
    parts_.sections.push_back(s);
    return s.section;
}

void ColorGroup::refresh()
{
    // One copy of the grade is taken, so every row below reads the same values.
    const VideoGrade g = grade_.grade();
    {
        // setChecked emits toggled, so the signals are blocked while the button mirrors the model.
        QSignalBlocker quiet(parts_.autoEnhance);
        parts_.autoEnhance->setChecked(grade_.autoEnhanced());
    }
    // While the editor is busy, Auto is disabled and the analyzing note shows.
    parts_.autoEnhance->setEnabled(!editor_.autoBusy());
    // Reset is enabled once the project stores any grade, even one whose fields are all zero.
    parts_.reset->setEnabled(editor_.project().grade.has_value());
    parts_.analyzing->setVisible(editor_.autoBusy());
    // The intensity row and its divider show only while a look other than "none" is chosen.
    const bool look = g.look != "none";
    parts_.intensity->setVisible(look);
    findChild<RowDivider*>(QStringLiteral("intensityDivider"))->setVisible(look);
    parts_.intensity->refresh();
    // Pairs parts_.sections[i] with sections()[i], relying on the constructor having built them in
    // table order.
    for (std::size_t i = 0; i < parts_.sections.size(); ++i) {
        const auto& rows = sections()[i].second;
        auto& s = parts_.sections[i];
        s.section->setSummary(summary(rows, g));
        bool changed = false;
        // The section's reset row shows only while at least one of its fields is nonzero.
        for (const auto& row : rows) changed = changed || g.*row.field != 0;
        s.resetRow->setVisible(changed);
        for (ValueRow* row : s.rows) row->refresh();
    }
    for (LookCard* card : parts_.cards) card->showSelection();
}

// The grid's columns are as many as fit at the smallest card width; the
// cards then share the row's width.
bool ColorGroup::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the card container matter, and its width is read from watched.
    if (event->type() == QEvent::Resize && !parts_.cards.empty() && watched == parts_.cards.front()->parentWidget()) {
        int smallest = minCardWidth;
        // The longest word among all names sets one width for every card, so the columns stay
        // even.
        for (LookCard* card : parts_.cards) smallest = std::max(smallest, card->smallestWidth());
        const int width = cardWidth(static_cast<QWidget*>(watched)->width(), smallest);
        // A name needing 90 in a 300-wide row gives (308) / (98) = 3 columns, each (300 − 16) / 3
        // = 94 wide.
        for (LookCard* card : parts_.cards) card->setFixedWidth(width);
    }
    // The event still passes on, so the container lays out as usual.
    return QWidget::eventFilter(watched, event);
}

void ColorGroup::refreshCards()
{
    // Each card asks for its picture when it has none, then repaints its selection.
    for (LookCard* card : parts_.cards) card->refresh();
}

}  // namespace vt::ui
