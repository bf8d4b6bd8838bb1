/*
 * Builds the thumbnail panel's two groups from the editor model and keeps them in step with the
 * model's signals. FRAMES holds a find button, a progress row while scoring runs, a note while
 * there is nothing to show, and one FrameTile per candidate, all rebuilt on each refresh. A click
 * on a tile only tells the model, and the model's selection signal redraws the checks. DESIGN
 * shows only once candidates exist. It holds one segmented button per thumbnail template, the
 * thumbnail text box, a rendered preview refitted whenever the label resizes, and a Save PNG
 * button with its error note beneath it.
 */
#include "ui/inspector/ThumbnailView.h"

#include "editor/EditorModel.h"
#include "model/PanelFolders.h"
#include "ui/inspector/InlineButton.h"
#include "ui/inspector/InspectorGroup.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/ProgressRow.h"
#include "ui/inspector/RowDivider.h"
#include "ui/inspector/RowNote.h"
#include "ui/inspector/SavePanel.h"
#include "ui/theme/SegmentedLook.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vt::ui {

namespace {

// Builds the QString from the view's pointer and length, so the text need not be null-terminated.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// One candidate frame, sharing the row's width with the others, with the
// selected tile's accent border. The frame shows whole, as the user picks
// a face from it: a tile is as high as its frame at its width (62 points for
// a frame without pixels), so a portrait frame is not cut to a strip.
class FrameTile : public QToolButton {
public:
    // Tiles stretch across the row with their siblings and take their height from heightForWidth;
    // the 20-point minimum keeps a tile visible when many candidates share a narrow row.
    FrameTile(QImage image, bool selected, QWidget* parent) : QToolButton(parent), image_(std::move(image))
    {
        setCheckable(true);
        setChecked(selected);
        setMinimumWidth(20);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setAccessibleName(QStringLiteral("Frame"));
        setCursor(Qt::PointingHandCursor);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // A null image, or one without width, would divide by zero below, so such a tile falls
        // back to the fixed 62 points.
        if (image_.isNull() || image_.width() <= 0) return kEmptyHeight;
        // Height follows the frame's aspect at the given width, rounded and at least 1: a
        // 1920×1080 frame at 88 wide gives 88 × 1080 / 1920 = 49.5, rounded to 50, and a 1080×1920
        // frame at 88 wide gives 156.
        return std::max(1, int(std::lround(double(width) * image_.height() / image_.width())));
    }
    QSize sizeHint() const override { return {kHintWidth, heightForWidth(kHintWidth)}; }

protected:
    // A click picks the tile and never unpicks it: the chosen tile is the
    // model's, drawn again when the choice changes.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Should the layout give another height, the frame still shows whole.
        QRectF shown(QPointF(), image_.isNull() ? QSizeF(size()) : QSizeF(image_.size()).scaled(size(), Qt::KeepAspectRatio));
        // Centring leaves equal bands on the short sides when the widget's aspect differs from the
        // frame's; with no image the rectangle is the whole widget.
        shown.moveCenter(QRectF(rect()).center());
        paintPictureTile(p, shown, &image_, isChecked());
    }

private:
    static constexpr int kEmptyHeight = 62;
    static constexpr int kHintWidth = 88;

    QImage image_;
};

// Returns a pixmap of the image's size that is transparent outside a rounded rectangle of the
// given corner radius; the image is drawn unscaled at the origin, clipped by that path.
QPixmap rounded(const QImage& image, double radius)
{
    QPixmap out(image.size());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(image.rect()), radius, radius);
    p.setClipPath(shape);
    p.drawImage(0, 0, image);
    return out;
}

}  // namespace

ThumbnailView::ThumbnailView(EditorModel& editor, SaveAsker askWhere, QWidget* parent)
    : FeaturePanel(QStringLiteral("Best frames picked by on-device face-quality scoring."), parent), editor_(editor),
      askWhere_(std::move(askWhere))
{
    // An empty asker is replaced by one that opens the save panel with a PNG type filter, so
    // savePng can always call askWhere_.
    if (!askWhere_)
        askWhere_ = [](const QString& name) { return savePanel(name, typeFilterFor(QStringLiteral("png"))); };
    column()->addWidget(buildFrames());
    column()->addWidget(buildDesign());
    // New candidates change both groups: the tiles, and whether DESIGN shows at all. A selection
    // change touches the checked tile and the preview, while template and text edits touch only
    // DESIGN.
    connect(&editor_, &EditorModel::thumbCandidatesChanged, this, [this] { refreshFrames(); refreshDesign(); });
    connect(&editor_, &EditorModel::thumbBusyChanged, this, &ThumbnailView::refreshFrames);
    connect(&editor_, &EditorModel::selectedThumbIDChanged, this, [this] { refreshFrames(); refreshPreview(); });
    connect(&editor_, &EditorModel::thumbTemplateChanged, this, &ThumbnailView::refreshDesign);
    connect(&editor_, &EditorModel::thumbTextChanged, this, &ThumbnailView::refreshDesign);
    // The preview follows the project's colour grade and output shape too.
    connect(&editor_, &EditorModel::projectChanged, this, [this] { scheduleRefresh([this] { refreshPreview(); }); });
    // Both refreshes run once here so the panel matches the model before any signal arrives.
    refreshFrames();
    refreshDesign();
}

QWidget* ThumbnailView::buildFrames()
{
    // The button's text is set in refreshFrames, according to whether candidates exist.
    parts_.find = new InlineButton({}, QStringLiteral("✨"), false, [this] { editor_.findThumbnails(); });
    auto* group = new InspectorGroup(QStringLiteral("FRAMES"), parts_.find, content());
    parts_.progress = new ProgressRow(QStringLiteral("Scoring frames…"), std::nullopt, group);
    group->addRow(parts_.progress);
    parts_.emptyNote = new RowNote(QStringLiteral("Find your clearest, most expressive frames to start from."), group);
    parts_.emptyNote->setContentsMargins(parts_.emptyNote->contentsMargins() + QMargins(0, 6, 0, 0));
    group->addRow(parts_.emptyNote);
    parts_.tiles = new QWidget(group);
    auto* row = new QHBoxLayout(parts_.tiles);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    group->addRow(parts_.tiles);
    return group;
}

QWidget* ThumbnailView::buildDesign()
{
    parts_.save = new InlineButton(QStringLiteral("Save PNG…"), QStringLiteral("⤓"), true, [this] { savePng(); });
    parts_.design = new InspectorGroup(QStringLiteral("DESIGN"), parts_.save, content());

    auto* looks = new QWidget(parts_.design);
    looks->setToolTip(QStringLiteral("Thumbnail look"));
    auto* segments = new QHBoxLayout(looks);
    segments->setContentsMargins(12, 8, 12, 8);
    segments->setSpacing(0);
    auto* exclusive = new QButtonGroup(looks);
    // Buttons are added in enumCases order, and refreshDesign checks button i when i equals the
    // template's numeric value, so that order and the enum's values must agree; the exclusive
    // group keeps a single button checked.
    for (const auto& [design, label] : enumCases(ThumbnailTemplate{})) {
        auto* b = new QToolButton(looks);
        b->setText(text(label));
        b->setCheckable(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        exclusive->addButton(b);
        // A click only writes the template to the model; the check mark follows through
        // thumbTemplateChanged and refreshDesign.
        connect(b, &QToolButton::clicked, this, [this, design = design] { editor_.setThumbTemplate(design); });
        segments->addWidget(b);
        parts_.looks.push_back(b);
    }
    SegmentedLook::apply({parts_.looks.begin(), parts_.looks.end()});
    parts_.design->addRow(looks);
    parts_.design->addRow(new RowDivider(parts_.design));

    QWidget* textHolder = textBox(QStringLiteral("Thumbnail text"), 8, parts_.design, &parts_.text);
    // refreshDesign's setPlainText also fires textChanged; comparing with the model's text keeps
    // that echo from writing the same text back and signalling again.
    connect(parts_.text, &QPlainTextEdit::textChanged, this, [this] {
        const std::string typed = parts_.text->toPlainText().toStdString();
        if (typed != editor_.thumbText()) editor_.setThumbText(typed);
    });
    parts_.design->addRow(textHolder);

    parts_.preview = new QLabel(parts_.design);
    parts_.preview->setAlignment(Qt::AlignCenter);
    parts_.preview->setContentsMargins(12, 0, 12, 10);
    parts_.preview->setAccessibleName(QStringLiteral("Thumbnail preview"));
    // The picture follows the panel's width instead of widening the panel.
    parts_.preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    parts_.preview->setMinimumWidth(1);
    // The filter sees the label's resizes, so fitPreview can rescale the picture to the new width.
    parts_.preview->installEventFilter(this);
    parts_.design->addRow(parts_.preview);
    // Why a save failed shows under Save PNG…, where the eye is after the
    // click, not under the preview, which may run below the panel's end.
    parts_.saveError = kit::label({}, 12, QFont::Normal, Theme::errorText, parts_.design);
    parts_.saveError->setWordWrap(true);
    parts_.saveError->setContentsMargins(4, 0, 4, 0);
    parts_.saveError->hide();
    parts_.design->addCaptionNote(parts_.saveError);
    return parts_.design;
}

void ThumbnailView::refreshFrames()
{
    const auto& candidates = editor_.thumbCandidates();
    const bool busy = editor_.thumbBusy();
    parts_.find->setText(candidates.empty() ? QStringLiteral("✨ Find Best Frames") : QStringLiteral("✨ Find Again"));
    parts_.find->setEnabled(!busy);
    parts_.progress->setVisible(busy);
    // The empty note shows only when there are no candidates and no scoring is under way, so it
    // never sits beside the progress row.
    parts_.emptyNote->setVisible(candidates.empty() && !busy);
    parts_.tiles->setVisible(!candidates.empty());

    // Every tile is rebuilt on each call, so the checked state always comes from the model's
    // current selection and not from earlier clicks.
    clearLayout(parts_.tiles->layout());
    parts_.tileButtons.clear();
    const auto chosen = editor_.selectedThumb();
    for (const ThumbnailCandidate& candidate : candidates) {
        // A tile is checked only when a selection exists and its id matches this candidate's.
        auto* tile = new FrameTile(candidate.image, chosen && chosen->id == candidate.id, parts_.tiles);
        connect(tile, &QToolButton::clicked, this, [this, id = candidate.id] { editor_.setSelectedThumbID(id); });
        parts_.tiles->layout()->addWidget(tile);
        parts_.tileButtons.push_back(tile);
    }
}

void ThumbnailView::refreshDesign()
{
    parts_.design->setVisible(!editor_.thumbCandidates().empty());
    const auto current = static_cast<std::size_t>(editor_.thumbTemplate());
    for (std::size_t i = 0; i < parts_.looks.size(); ++i) parts_.looks[i]->setChecked(i == current);
    const QString shown = QString::fromStdString(editor_.thumbText());
    // The text is replaced only when it differs, because setPlainText moves the cursor, and each
    // keystroke comes back here through thumbTextChanged.
    if (parts_.text->toPlainText() != shown) parts_.text->setPlainText(shown);
    refreshPreview();
}

void ThumbnailView::refreshPreview()
{
    // No render is attempted without candidates; an empty result hides the label.
    const auto image = editor_.thumbCandidates().empty() ? std::nullopt : editor_.renderThumbnail(0.3);
    parts_.preview->setVisible(image.has_value());
    // The full-size render is kept so that later resizes scale from it and not from an already
    // shrunk copy.
    previewImage_ = image.value_or(QImage());
    fitPreview();
}

void ThumbnailView::fitPreview()
{
    // With no image the label is hidden, and its old pixmap is left as it is.
    if (previewImage_.isNull()) return;
    // Scaled to fit the width inside the padding, at most 400 points high.
    const int width = parts_.preview->contentsRect().width();
    // Before the label has a width, the image's own width is used, so only the 400 limit applies.
    // Images are only ever scaled down: a 1280×720 render in a 300-wide label becomes 300×168,
    // while a 200×150 render is shown as it is.
    const QSize box(width > 0 ? width : previewImage_.width(), 400);
    const QImage fitted = previewImage_.width() > box.width() || previewImage_.height() > box.height()
                              ? previewImage_.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : previewImage_;
    parts_.preview->setPixmap(rounded(fitted, 10));
}

bool ThumbnailView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parts_.preview && event->type() == QEvent::Resize) fitPreview();
    return FeaturePanel::eventFilter(watched, event);
}

void ThumbnailView::savePng()
{
    // The suggested name is the project's name followed by -thumbnail.png; an empty result means
    // the user cancelled, and nothing changes.
    const auto where = askWhere_(QString::fromStdString(editor_.project().name) + QStringLiteral("-thumbnail.png"));
    if (!where) return;
    // A message left by an earlier failed save is cleared before trying again.
    parts_.saveError->clear();
    parts_.saveError->hide();
    try {
        // The folder is remembered only when the save reports success.
        if (editor_.saveThumbnail(*where)) PanelFolders::rememberSaved(*where, "png");
    } catch (const std::exception& e) {
        // A file that could not be written is said so, never passed over.
        parts_.saveError->setText(QString::fromUtf8(e.what()));
        parts_.saveError->show();
    }
}

}  // namespace vt::ui
