/*
 * Builds one row of the B-roll panel: the constructor stacks a first line (thumbnail, texts, Jump
 * and Remove) over a second line (layout and entrance pickers, plus a Ken Burns switch for
 * photos), keeping every control it makes in parts_ for callers. Picker and switch edits go
 * through write, which finds the item by id in the current project, changes it through the editor
 * model and reports a visual change. Remove erases by id and reports a timeline change. The
 * thumbnail, caption text and file check are read once, when the row is built.
 */
#include "ui/inspector/BRollRow.h"
#include "ui/theme/NumberText.h"

#include "editor/EditorModel.h"
#include "model/TimeFormat.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"
#include "ui/theme/FoldingRow.h"
#include "ui/theme/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace vt::ui {

namespace {

// Converts by the view's explicit size, so the view need not end in a null character.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Shared colour of both warning labels.
const QColor warningOrange(255, 149, 0);

// The 56-point square picture of the item with its kind badge.
class Thumbnail : public QWidget {
public:
    // image is absent when the editor holds no thumbnail for the item; isImage picks both the
    // badge glyph and the accessible name.
    Thumbnail(std::optional<QImage> image, bool isImage, QWidget* parent)
        : QWidget(parent), image_(std::move(image)), isImage_(isImage)
    {
        setFixedSize(56, 56);
        setAccessibleName(isImage ? QStringLiteral("Photo") : QStringLiteral("Video"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        // Clipping to the rounded 8-point shape keeps the stage fill, the picture and the badge
        // inside the rounded corners.
        p.setClipPath(shape);
        p.fillRect(rect(), Theme::stage);
        if (image_ && !image_->isNull()) {
            // Scaled to fill, centred, cropped by the shape.
            const QSize filled = image_->size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            // Example: a 112×56 image covering the 56 square stays 112×56, so x = (56 − 112) / 2 =
            // −28, and a quarter of its width on each side falls outside the clip.
            const QRect target(QPoint((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled);
            p.drawImage(target, *image_);
        }
        // A 17-point circle inset 3 points from the bottom-right corner; in the 56 square it spans
        // 36 to 53 on both axes.
        const QRectF badge(width() - 3 - 17, height() - 3 - 17, 17, 17);
        QColor scrim = Theme::mediaScrim;
        // Halves whatever alpha the theme's scrim already has.
        scrim.setAlphaF(scrim.alphaF() * 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(scrim);
        p.drawEllipse(badge);
        QFont f = font();
        f.setPointSizeF(9);
        p.setFont(f);
        p.setPen(Theme::onMedia);
        p.drawText(badge, Qt::AlignCenter, isImage_ ? QStringLiteral("▣") : QStringLiteral("▶"));
        // The border is drawn unclipped, with its rect inset by half a point so the 1-point pen
        // lies wholly inside the widget.
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(kit::hairline()), 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    std::optional<QImage> image_;
    bool isImage_;
};

// The accessible name carries only the title, so the ⚠ glyph is not read out.
QLabel* warning(const QString& title, QWidget* parent)
{
    auto* label = kit::label(QStringLiteral("⚠ ") + title, 11, QFont::Normal, warningOrange, parent);
    label->setAccessibleName(title);
    return label;
}

// Glyph-only button: the tip serves pointer users and the accessible name serves assistive tools.
QToolButton* iconButton(const QString& glyph, const QString& tip, const QString& accessible, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(glyph);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(accessible);
    kit::setTextColour(b, kit::secondaryText());
    return b;
}

// Items carry each case's integer value as data, so the current item is found by value, not
// position; if shown matches no case, findData gives −1 and no item is current.
template <class Enum>
QComboBox* picker(const QString& title, Enum shown, QWidget* parent)
{
    auto* menu = new QComboBox(parent);
    for (const auto& [value, label] : enumCases(Enum{})) menu->addItem(text(label), static_cast<int>(value));
    menu->setCurrentIndex(menu->findData(static_cast<int>(shown)));
    menu->setToolTip(title);
    menu->setAccessibleName(title);
    QFont f = menu->font();
    f.setPointSizeF(11);
    menu->setFont(f);
    return menu;
}

}  // namespace

// placement decides between the time label and the words-cut warning, and whether Jump does
// anything.
BRollRow::BRollRow(EditorModel& editor, BRoll item, std::optional<BRollPlacement> placement, QWidget* parent)
    : QWidget(parent), editor_(editor), item_(std::move(item)), placement_(std::move(placement))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    column->addWidget(buildFirstLine());
    column->addWidget(buildSecondLine());
}

QString BRollRow::timeLine(double start, double end)
{
    // The length is end minus start with one decimal; formatTime renders the two ends.
    return QString::fromStdString(formatTime(start)) + QStringLiteral(" – ") + QString::fromStdString(formatTime(end)) +
           QStringLiteral(" · ") + fixedText(end - start, 1) + QStringLiteral("s");
}

QWidget* BRollRow::buildFirstLine()
{
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The thumbnail is looked up by the item's id; with no entry the Thumbnail gets no image and
    // paints only the fill and badge.
    const auto thumb = editor_.brollThumbs().find(item_.id);
    parts_.thumbnail = new Thumbnail(thumb == editor_.brollThumbs().end() ? std::nullopt : std::optional(thumb->second),
                                     item_.isImage, line);
    row->addWidget(parts_.thumbnail, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    parts_.name = kit::label(QString::fromStdString(item_.name), 13, QFont::Medium, kit::ink(), line);
    texts->addWidget(parts_.name);
    parts_.caption = kit::label(QStringLiteral("“") + QString::fromStdString(editor_.brollText(item_)) + QStringLiteral("”"),
                                11.5, QFont::Normal, kit::secondaryText(), line);
    parts_.caption->setWordWrap(true);
    // Caps the caption at two lines plus 2 points; longer text is cut off by the height, not
    // elided.
    parts_.caption->setMaximumHeight(parts_.caption->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(parts_.caption);
    if (placement_) {
        parts_.time = kit::label(timeLine(placement_->start, placement_->end), 11, QFont::Normal, kit::secondaryText(), line);
        texts->addWidget(parts_.time);
    } else {
        parts_.wordsCut = warning(QStringLiteral("Its words were cut"), line);
        texts->addWidget(parts_.wordsCut);
    }
    // The error_code overload keeps a failed check from throwing; such a failure returns false and
    // shows the missing-file warning.
    std::error_code error;
    if (!std::filesystem::exists(item_.path, error)) {
        parts_.fileMissing = warning(QStringLiteral("File moved or deleted"), line);
        texts->addWidget(parts_.fileMissing);
    }
    row->addLayout(texts, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    parts_.jump = iconButton(QStringLiteral("▶"), QStringLiteral("Jump here"), QStringLiteral("Jump to this B-roll"), line);
    // Without a placement Jump does nothing.
    connect(parts_.jump, &QToolButton::clicked, this, [this] {
        if (placement_) editor_.seekExactly(placement_->start);
    });
    parts_.remove = iconButton(QStringLiteral("🗑"), QStringLiteral("Remove"), QStringLiteral("Remove this B-roll"), line);
    connect(parts_.remove, &QToolButton::clicked, this, [this] {
        // Nothing to remove when the project has no B-roll list at all.
        if (!editor_.project().brolls) return;
        // The id is copied so the erase predicate does not reach back into this row.
        const Uuid id = item_.id;
        editor_.updateProject([id](Project& p) {
            // Erases every entry that has this id.
            std::erase_if(*p.brolls, [&](const BRoll& b) { return b.id == id; });
        });
        // Removing reports a timeline change, where edits through write report only a visual one.
        editor_.timelineChanged();
    });
    buttons->addWidget(parts_.jump);
    buttons->addWidget(parts_.remove);
    row->addLayout(buttons);
    row->setAlignment(buttons, Qt::AlignTop);
    return line;
}

QWidget* BRollRow::buildSecondLine()
{
    // The switch sits at the end of the pickers' line where the row holds
    // both, and below them where a narrow inspector does not, so the panel
    // never asks the editor for more than the pickers' width.
    auto* line = new QWidget(this);
    // FoldingRow places the switch after the pickers or below them, depending on width.
    auto* row = new FoldingRow(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* pickers = new QWidget(line);
    auto* pair = new QHBoxLayout(pickers);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(8);
    parts_.layout = picker(QStringLiteral("Layout"), item_.layout, pickers);
    // activated fires only on a user's choice, not on the setCurrentIndex done while building, so
    // building the row writes nothing.
    connect(parts_.layout, &QComboBox::activated, this, [this](int index) {
        // The value is read back from the item data, not taken from the index.
        const auto value = static_cast<BRollLayout>(parts_.layout->itemData(index).toInt());
        write([value](BRoll& b) { b.layout = value; });
    });
    parts_.entrance = picker(QStringLiteral("Entrance"), item_.entrance, pickers);
    connect(parts_.entrance, &QComboBox::activated, this, [this](int index) {
        const auto value = static_cast<BRollEntrance>(parts_.entrance->itemData(index).toInt());
        write([value](BRoll& b) { b.entrance = value; });
    });
    pair->addWidget(parts_.layout);
    pair->addWidget(parts_.entrance);
    pair->addStretch(1);
    row->addWidget(pickers, 1);
    if (item_.isImage) {
        parts_.kenBurns = new QCheckBox(QStringLiteral("Ken Burns"), line);
        QFont f = parts_.kenBurns->font();
        f.setPointSizeF(11.5);
        parts_.kenBurns->setFont(f);
        parts_.kenBurns->setToolTip(QStringLiteral("Slow zoom on the photo"));
        parts_.kenBurns->setChecked(item_.kenBurns);
        // setChecked ran before this connect, so its toggled signal wrote nothing.
        connect(parts_.kenBurns, &QCheckBox::toggled, this, [this](bool on) { write([on](BRoll& b) { b.kenBurns = on; }); });
        row->addWidget(parts_.kenBurns, 0, Qt::AlignLeft);
    }
    return line;
}

void BRollRow::write(const std::function<void(BRoll&)>& change)
{
    // Reads the project as it is now, since item_ is only a copy from when the row was built.
    const auto& list = editor_.project().brolls;
    if (!list) return;
    const Uuid id = item_.id;
    const auto it = std::find_if(list->begin(), list->end(), [&](const BRoll& b) { return b.id == id; });
    // The item may already be gone from the project; then the edit is dropped.
    if (it == list->end()) return;
    // A position is kept because the change is applied to the Project that updateProject passes
    // in, not to the list searched here.
    const auto index = static_cast<std::size_t>(it - list->begin());
    editor_.updateProject([&](Project& p) { change((*p.brolls)[index]); });
    // Layout, entrance and Ken Burns edits report a visual change only.
    editor_.visualChanged();
}

}  // namespace vt::ui
