// The item inspector's ENHANCE and CROP groups.

#include "model/ColorLook.h"
#include "ui/theme/MenuText.h"
#include "ui/inspector/CompactButton.h"
#include "ui/inspector/InlineButton.h"
#include "ui/inspector/InspectorGroup.h"
#include "ui/inspector/ItemInspector.h"
#include "ui/inspector/MenuButton.h"
#include "ui/inspector/RowDivider.h"
#include "ui/inspector/ValueRow.h"
#include "ui/theme/GivingSpace.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <array>

namespace vt::ui {

namespace {

// One row of the grade group: its label, the VideoGrade field it edits through binding(), and the
// slider's lower end. The upper end is 1 for every row in enhance(), so a lower end of -1 gives a
// slider that can take a value both ways from zero, and 0 gives one that only adds.
struct GradeSlider {
    const char* title;
    double VideoGrade::*key;
    double lower;
};

// The rows enhance() adds below the filter strength, in this order, each under its own divider. A
// label need not match its field: Brightness writes exposure and Warmth writes temperature.
constexpr std::array<GradeSlider, 11> gradeSliders{{
    {"Brightness", &VideoGrade::exposure, -1},   {"Contrast", &VideoGrade::contrast, -1},
    {"Highlights", &VideoGrade::highlights, -1}, {"Shadows", &VideoGrade::shadows, -1},
    {"Saturation", &VideoGrade::saturation, -1}, {"Warmth", &VideoGrade::temperature, -1},
    {"Tint", &VideoGrade::tint, -1},             {"Vibrance", &VideoGrade::vibrance, -1},
    {"Sharpness", &VideoGrade::sharpness, 0},    {"Vignette", &VideoGrade::vignette, 0},
    {"Glow", &VideoGrade::glow, 0},
}};

// A crop button: cropTo finds the shape by comparing its argument with `text`, so the text here is
// also the key.
struct CropShape {
    const char* text;
    double ratio;  // width over height; 0 for none
};
// The CROP group's buttons, left to right. A shape whose text is not in this table, and "Original"
// with its ratio of 0, leave all four edges at 0.
constexpr std::array<CropShape, 5> cropShapes{
    {{"Original", 0}, {"9:16", 0.5625}, {"1:1", 1}, {"4:5", 0.8}, {"16:9", 16.0 / 9.0}}};

// Makes an empty row with 12 at the sides and 8 above and below. It hands the row's layout back
// through `line` so the caller can fill it; each call points `line` at the new row's layout.
QWidget* paddedRow(QHBoxLayout*& line, int spacing)
{
    auto* row = new QWidget;
    line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(spacing);
    return row;
}

}  // namespace

// enhancing_ is set and shown before the model starts, so the button reads "Enhancing…" and is
// disabled meanwhile. The completion may run after the inspector is gone, so it goes through a
// QPointer and does nothing once that is null.
void ItemInspector::autoEnhance()
{
    enhancing_ = true;
    refresh();
    QPointer<ItemInspector> self(this);
    editor_.autoEnhance(item_, [self] {
        if (!self) return;
        self->enhancing_ = false;
        self->refresh();
    });
}

// Builds the ENHANCE group: the Auto Enhance button and the look menu, the filter strength row,
// one row per grade slider, and Reset Color. The filter button and the rows that come and go are
// kept in rows_ so their values can be shown in place.
QWidget* ItemInspector::enhance()
{
    auto* group = new InspectorGroup(QStringLiteral("ENHANCE"), nullptr, body_);
    QHBoxLayout* line = nullptr;
    QWidget* top = paddedRow(line, 8);
    // 12 at the sides where the inspector has the room; in a narrow one that
    // room gives way before the filter's name is cut.
    line->setContentsMargins(4, 8, 4, 8);
    addGivingSpace(*line, 8);
    // The text and enabled state are fixed here from enhancing_, so they change only when this
    // group is built again.
    auto* auto_ = new InlineButton(enhancing_ ? QStringLiteral("Enhancing\u2026") : QStringLiteral("Auto Enhance"),
                                   QStringLiteral("\u2728"), true, [this] { autoEnhance(); });
    auto_->setObjectName("autoEnhance");
    auto_->setEnabled(!enhancing_);
    auto_->setToolTip(QStringLiteral("Fixes light and color from a few of its own frames"));
    line->addWidget(auto_);
    line->addStretch(1);
    auto* menu = new QMenu(top);
    // The button names the look chosen in place; it is sized for the widest.
    QString widest;
    // Each look adds an action that writes its id into the grade. The id is copied into a
    // std::string so the action keeps its own copy after the loop.
    for (const ColorLook& look : ColorLook::all()) {
        const std::string id(look.id);
        const QString name = menuText(QString::fromUtf8(look.name.data(), int(look.name.size())));
        menu->addAction(name, this, [this, id] { editor_.updateAdjust(item_, [&](ItemAdjust& a) { a.grade.look = id; }); });
        // Tracks the name that is widest in the row's font. The button starts with that name, so
        // it reserves the room of the longest label.
        if (top->fontMetrics().horizontalAdvance(name) > top->fontMetrics().horizontalAdvance(widest)) widest = name;
    }
    auto* filter = menuButton(QStringLiteral("Filter: ") + widest, menu, top);
    filter->setObjectName("filter");
    filter->setAutoRaise(true);
    line->addWidget(filter);
    addGivingSpace(*line, 8);
    group->addRow(top);
    rows_.filter = filter;
    // Shown while a look is chosen.
    auto* strengthDivider = new RowDivider;
    group->addRow(strengthDivider);
    auto* strength = new ValueRow(QStringLiteral("Filter strength"), binding(&VideoGrade::intensity),
                                  {0, 1, 5, 0, "%", 100, true, false, 0.8});
    group->addRow(strength);
    rows_.filterStrength = {strengthDivider, strength};
    for (const GradeSlider& s : gradeSliders) {
        group->addRow(new RowDivider);
        group->addRow(new ValueRow(QString::fromLatin1(s.title), binding(s.key),
                                   {s.lower, 1, 1, 0, "", 100, true, s.lower < 0, 0}));
    }
    // Shown while the grade differs from the default.
    auto* divider = new RowDivider;
    group->addRow(divider);
    // paddedRow points `line` at this new row's layout; the top row's layout is finished by now.
    QWidget* reset = paddedRow(line, 6);
    line->addStretch(1);
    line->addWidget(new InlineButton(QStringLiteral("Reset Color"), QStringLiteral("\u21A9"), false, [this] {
        // Replaces the whole grade with a default VideoGrade. This clears the chosen look and its
        // intensity as well as the eleven sliders.
        editor_.updateAdjust(item_, [](ItemAdjust& a) { a.grade = VideoGrade{}; });
    }));
    group->addRow(reset);
    rows_.colorReset = {divider, reset};
    return group;
}

// Builds the CROP group: one button per shape, each calling cropTo with its text, then the four
// edge sliders. The sliders run from 0 to 0.45, the same cap cropTo applies.
QWidget* ItemInspector::crop()
{
    auto* group = new InspectorGroup(QStringLiteral("CROP"), nullptr, body_);
    QHBoxLayout* line = nullptr;
    QWidget* shapes = paddedRow(line, 6);
    shapes->setToolTip(QStringLiteral("Crop to a shape, centered; then fine-tune each edge below"));
    for (const CropShape& s : cropShapes) {
        auto* button = new CompactButton(QString::fromLatin1(s.text), CompactButton::Kind::secondary);
        connect(button, &QPushButton::clicked, this, [this, text = QString::fromLatin1(s.text)] { cropTo(text); });
        line->addWidget(button);
    }
    line->addStretch(1);
    group->addRow(shapes);
    const std::array<std::pair<const char*, double ItemAdjust::*>, 4> edges{
        {{"Left", &ItemAdjust::cropLeft}, {"Right", &ItemAdjust::cropRight}, {"Top", &ItemAdjust::cropTop},
         {"Bottom", &ItemAdjust::cropBottom}}};
    for (const auto& [title, field] : edges) {
        group->addRow(new RowDivider);
        group->addRow(new ValueRow(QString::fromLatin1(title), binding(field), {0, 0.45, 1, 0, "%", 100, true, false, 0}));
    }
    return group;
}

// An overlay takes the model's aspect for its B-roll and has none until the B-roll is found. A
// clip takes width over height, with the height floored at 1, so a 1920×1080 clip gives 1.78 and a
// zero height gives no division by zero. Any other kind of item gives none.
std::optional<double> ItemInspector::pictureAspect() const
{
    if (item_.kind == TimelineItem::Kind::overlay) {
        const auto b = broll();
        return b ? editor_.overlayAspect(*b) : std::nullopt;
    }
    if (item_.kind == TimelineItem::Kind::clip) {
        const auto size = editor_.clipSize(item_.id);
        if (!size) return std::nullopt;
        return size->width / std::max(size->height, 1.0);
    }
    return std::nullopt;
}

// All four edges are cleared first, so each shape starts from the whole picture and "Original" or
// an unknown shape leaves no crop at all.
void ItemInspector::cropTo(ItemAdjust& a, const QString& shape, double pictureAspect)
{
    a.cropLeft = a.cropRight = a.cropTop = a.cropBottom = 0;
    const auto found = std::find_if(cropShapes.begin(), cropShapes.end(),
                                    [&](const CropShape& s) { return shape == QLatin1String(s.text); });
    if (found == cropShapes.end() || found->ratio == 0) return;
    const double target = found->ratio;
    // An odd number of quarter turns swaps the picture's sides. The double modulo maps negative
    // turns too: -1 becomes 3, which is odd.
    const double picture = (((a.turns % 4) + 4) % 4) % 2 == 1 ? 1 / pictureAspect : pictureAspect;
    // Worked example: a 16:9 picture (1.778) cropped to 9:16 (0.5625) gives left = right = (1 -
    // 0.5625 / 1.778) × 0.5 ≈ 0.342. Each edge is capped at 0.45, so at least a tenth of the side
    // is always kept.
    if (target < picture)
        a.cropLeft = a.cropRight = std::min((1 - target / picture) * 0.5, 0.45);
    else
        a.cropTop = a.cropBottom = std::min((1 - picture / target) * 0.5, 0.45);
}

// Does nothing while the picture's aspect is unknown. Otherwise one updateAdjust writes all four
// edges together.
void ItemInspector::cropTo(const QString& shape)
{
    const auto aspect = pictureAspect();
    if (!aspect) return;
    editor_.updateAdjust(item_, [&](ItemAdjust& a) { cropTo(a, shape, *aspect); });
}

}  // namespace vt::ui
