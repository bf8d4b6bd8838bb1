/*
 * Inspects one timeline clip or overlay: a header with its name and place, grouped controls for
 * its adjustments and, for overlays, its layout and entrance. Bindings read the item's adjustment
 * from the editor every time and write it back through updateAdjust, so controls show the current
 * values. refresh compares the Shape that decides which controls exist with the one last built;
 * when it differs, the body is rebuilt, otherwise showValues updates values, labels and visibility
 * in place. rebuild resets rows_ and creates every group again, ending with showValues.
 */
#include "ui/inspector/ItemInspector.h"
#include "model/ColorLook.h"
#include "ui/theme/NumberText.h"

#include "ui/inspector/CompactButton.h"
#include "ui/inspector/FeatureColumn.h"
#include "ui/inspector/InlineButton.h"
#include "ui/inspector/InspectorGroup.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/MenuRow.h"
#include "ui/inspector/RowDivider.h"
#include "ui/theme/GivingSpace.h"
#include "ui/inspector/RowNote.h"
#include "ui/inspector/SwitchRow.h"
#include "ui/inspector/TimeFormat.h"
#include "ui/inspector/ValueRow.h"
#include "ui/theme/MenuText.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vt::ui {

namespace {

// The timeline's clip colour, which the header's tile shares.
const QColor clipTint = QColor::fromRgbF(0.4f, 0.6f, 1.0f);

// Installs the new layout on the owner, with the given spacing and margins.
QHBoxLayout* buttonRow(QWidget* owner, int spacing, QMargins margins)
{
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    return row;
}

}  // namespace

ItemInspector::ItemInspector(EditorModel& editor, TimelineItem item, QWidget* parent)
    : QWidget(parent), editor_(editor), item_(item)
{
    // The panels' frame, which asks the inspector for the width its rows
    // cannot do without (large text makes them wider).
    column_ = featureColumn(this);
    // The header reads the item's place. A clip's follows the plan; an
    // overlay's is worked out again only after the project has changed (undo
    // and redo included), and its placements announce it.
    for (auto signal : {&EditorModel::projectChanged, &EditorModel::planChanged, &EditorModel::brollPlacementsChanged})
        connect(&editor_, signal, this, &ItemInspector::refresh);
    // Builds the body once, since the signals cover only later changes.
    rebuild();
}

// Gives nothing for a clip, for a project without overlays, or when no overlay has this item's id,
// for example after it has been removed.
std::optional<BRoll> ItemInspector::broll() const
{
    if (item_.kind != TimelineItem::Kind::overlay || !editor_.project().brolls) return std::nullopt;
    for (const BRoll& b : *editor_.project().brolls)
        if (b.id == item_.id) return b;
    return std::nullopt;
}

ItemInspector::Title ItemInspector::title() const
{
    // An item whose span cannot be found shows 0 to 0; a span from 12.0 to 15.5 shows the timecode
    // of 12.0 and a length of 3.5 s.
    const auto span = editor_.span(item_).value_or(std::pair{0.0, 0.0});
    const QString place = formatTimecode(span.first) + QStringLiteral(" \u00B7 ") +
                          fixedText(span.second - span.first, 1) + QStringLiteral(" s");
    if (item_.kind == TimelineItem::Kind::overlay) {
        const auto b = broll();
        const bool photo = b && b->isImage;
        // Without its overlay record the item is still named "Overlay" and shown as video.
        return {b ? QString::fromStdString(b->name) : QStringLiteral("Overlay"), photo ? "photo" : "film",
                (photo ? QStringLiteral("Photo") : QStringLiteral("Video")) + QStringLiteral(" on top \u00B7 ") + place};
    }
    if (item_.kind == TimelineItem::Kind::clip) {
        QString name = QStringLiteral("Clip");
        // The first clip with a matching id gives the name; none keeps "Clip".
        for (const VideoClip& c : editor_.project().videoClips())
            if (c.id == item_.id) {
                name = QString::fromStdString(c.name);
                break;
            }
        return {name, "film", QStringLiteral("Clip \u00B7 ") + place};
    }
    // Only clips and overlays reach the inspector, so other kinds get an empty title.
    return {{}, "questionmark", {}};
}

Binding<double> ItemInspector::binding(double ItemAdjust::*field)
{
    // Both sides go through the given member pointer, so one helper serves every numeric field of
    // the adjustment.
    return {[this, field] { return editor_.adjust(item_).*field; },
            [this, field](const double& v) { editor_.updateAdjust(item_, [&](ItemAdjust& a) { a.*field = v; }); }};
}

Binding<double> ItemInspector::binding(double VideoGrade::*field)
{
    // The same, for numeric fields of the adjustment's grade.
    return {[this, field] { return editor_.adjust(item_).grade.*field; },
            [this, field](const double& v) { editor_.updateAdjust(item_, [&](ItemAdjust& a) { a.grade.*field = v; }); }};
}

ItemInspector::Shape ItemInspector::shape() const
{
    Shape s;
    // Only an overlay's photo flag matters; for a clip it keeps its default.
    if (const auto b = broll()) s.overlayPhoto = b->isImage;
    // The clip count is part of the shape because Delete is offered for a clip only while two or
    // more exist.
    s.clips = int(editor_.project().videoClips().size());
    s.enhancing = enhancing_;
    return s;
}

void ItemInspector::refresh()
{
    // The layout is built again only when controls come or go, and never
    // under a pressed pointer (a slider may be the one moving).
    if (shape() != shown_ && QApplication::mouseButtons() == Qt::NoButton) return rebuild();
    // While a button is held, the check repeats every 100 ms until it is released, and values
    // still update in the meantime.
    if (shape() != shown_) QTimer::singleShot(100, this, &ItemInspector::refresh);
    showValues();
}

void ItemInspector::showValues()
{
    const ItemAdjust a = editor_.adjust(item_);
    // Each row re-reads its binding, so changes made elsewhere, undo included, show here.
    for (ValueRow* row : body_->findChildren<ValueRow*>()) row->refresh();
    for (SwitchRow* row : body_->findChildren<SwitchRow*>()) row->refresh();
    for (MenuRow* row : body_->findChildren<MenuRow*>()) row->refresh();
    const Title t = title();
    // Found by the object names header gives these labels, so the header is never built again just
    // for a new name.
    body_->findChild<ElidedLabel*>("itemName")->setFullText(t.name);
    body_->findChild<QLabel*>("detail")->setText(t.detail);
    const std::string_view look = ColorLook::find(a.grade.look).name;
    rows_.filter->setText(menuText(QStringLiteral("Filter: ") + QString::fromUtf8(look.data(), int(look.size()))));
    // Strength rows show only while a look other than "none" is chosen.
    for (QWidget* row : rows_.filterStrength) row->setVisible(a.grade.look != "none");
    // The tolerance treats a zoom such as 1.0005 as not zoomed, keeping the hint up.
    rows_.zoomNote->setVisible(a.zoom <= 1.001);
    // Colour reset rows show only when the grade differs from its default; Reset All shows when
    // any part of the adjustment does.
    for (QWidget* row : rows_.colorReset) row->setVisible(!(a.grade == VideoGrade{}));
    rows_.resetAll->setVisible(!(a == ItemAdjust{}));
}

void ItemInspector::rebuild()
{
    // Recorded first, so refresh compares later shapes against this build.
    shown_ = shape();
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    // Cleared before the groups refill it, so no pointer to the old body's rows survives.
    rows_ = {};
    body_ = new QWidget(this);
    auto* parts = new QVBoxLayout(body_);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(18);
    parts->addWidget(header());
    parts->addWidget(enhance());
    parts->addWidget(crop());
    parts->addWidget(position());
    // The overlay group appears only when an overlay record exists.
    if (const auto b = broll()) parts->addWidget(overlay(*b));
    if (item_.kind == TimelineItem::Kind::clip) parts->addWidget(sound());
    parts->addWidget(actions());
    // Placed at the top of the frame's column.
    column_->insertWidget(0, body_);
    column_->addStretch(0);
    showValues();
}

QWidget* ItemInspector::header()
{
    const Title t = title();
    auto* row = new QWidget(body_);
    auto* line = buttonRow(row, 10, {4, 0, 4, 0});
    auto* tile = new QLabel(row);
    tile->setFixedSize(30, 30);
    tile->setAlignment(Qt::AlignCenter);
    // One of two tile glyphs, chosen only by whether the item is a photo.
    tile->setText(t.icon == "photo" ? QStringLiteral("\u25A3") : QStringLiteral("\u25A4"));
    QColor fill = clipTint;
    // The tile's background is the clip colour at 15% opacity, with the glyph in the full colour.
    fill.setAlphaF(0.15f);
    tile->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; font-size: 14pt; }")
                            .arg(fill.name(QColor::HexArgb), clipTint.name()));
    line->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = kit::elidedLabel(Qt::ElideRight, 13, Theme::ink, row, QFont::DemiBold);
    name->setObjectName(QStringLiteral("itemName"));
    name->setFullText(t.name);
    texts->addWidget(name);
    QLabel* detail = kit::label(t.detail, 11, QFont::Normal, Theme::secondaryText, row);
    detail->setObjectName("detail");
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    line->addSpacing(4);
    auto* done = new CompactButton(QStringLiteral("Done"), CompactButton::Kind::secondary, row);
    done->setObjectName("done");
    // The tooltip names the tab that closing returns to.
    done->setToolTip(QStringLiteral("Back to the ") + QString::fromUtf8(json::enumText(editor_.inspectorTab())) +
                     QStringLiteral(" tab"));
    connect(done, &QPushButton::clicked, this, [this] {
        // Closes the inspector only when it is still open, so a repeated click does nothing.
        if (editor_.itemInspectorOpen()) editor_.setItemInspectorOpen(false);
    });
    line->addWidget(done);
    return row;
}

QWidget* ItemInspector::position()
{
    auto* group = new InspectorGroup(QStringLiteral("ZOOM & POSITION"), nullptr, body_);
    group->addRow(new ValueRow(QStringLiteral("Zoom"), binding(&ItemAdjust::zoom), {1, 3, 5, 0, "%", 100, true, false, 1}));
    group->addRow(new RowDivider);
    group->addRow(new ValueRow(QStringLiteral("Left \u2194 Right"), binding(&ItemAdjust::panX),
                               {-1, 1, 5, 0, "", 100, true, true, 0}));
    group->addRow(new RowDivider);
    group->addRow(new ValueRow(QStringLiteral("Down \u2195 Up"), binding(&ItemAdjust::panY),
                               {-1, 1, 5, 0, "", 100, true, true, 0}));
    rows_.zoomNote = new RowNote(QStringLiteral("Zoom in first, then move the picture around."));
    group->addRow(rows_.zoomNote);
    // 12 at the sides and 8 between where the inspector has the room; in a
    // narrow one that room gives way and the buttons keep only their own
    // room beside their labels.
    auto* turns = new QWidget;
    auto* row = buttonRow(turns, 2, {2, 8, 2, 8});
    // Wraps an edit into a parameterless action that applies it to this item through updateAdjust.
    const auto change = [this](std::function<void(ItemAdjust&)> edit) {
        return [this, edit] { editor_.updateAdjust(item_, edit); };
    };
    const QList<InlineButton*> buttons{
        new InlineButton(QStringLiteral("Rotate Left"), QStringLiteral("\u21BA"), false,
                         change([](ItemAdjust& a) { a.turns = ((a.turns + 3) % 4 + 4) % 4; })),
        new InlineButton(QStringLiteral("Rotate Right"), QStringLiteral("\u21BB"), false,
                         change([](ItemAdjust& a) { a.turns = ((a.turns + 1) % 4 + 4) % 4; })),
        new InlineButton(QStringLiteral("Flip"), QStringLiteral("\u21C6"), false, change([](ItemAdjust& a) { a.flipped = !a.flipped; }))};
    // Giving space before the first button, between buttons and after the stretch.
    addGivingSpace(*row, 10);
    for (InlineButton* button : buttons) {
        if (button != buttons.front()) addGivingSpace(*row, 6);
        // A preferred horizontal policy lets each button shrink towards its least size when the
        // row is narrow.
        button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
        row->addWidget(button);
    }
    row->addStretch(1);
    addGivingSpace(*row, 10);
    group->addRow(turns);
    return group;
}

void ItemInspector::writeOverlay(const std::function<void(BRoll&)>& change)
{
    // Does nothing once the overlay record is gone.
    if (!broll()) return;
    // The undo step is pushed before the change, so undo restores the overlay as it was.
    editor_.pushUndo();
    editor_.updateProject([&](Project& p) {
        // Only the first overlay with this id is changed.
        for (BRoll& b : *p.brolls)
            if (b.id == item_.id) {
                change(b);
                break;
            }
    });
    editor_.visualChanged();
}

QWidget* ItemInspector::overlay(const BRoll& b)
{
    auto* group = new InspectorGroup(QStringLiteral("ON TOP OF THE VIDEO"), nullptr, body_);
    std::vector<std::pair<QString, int>> layouts, entrances;
    // Menu entries pair each case's text with its value as an int, which the bindings convert back
    // to the enum.
    for (const auto& [value, text] : enumCases(BRollLayout{})) layouts.emplace_back(QString::fromUtf8(text), int(value));
    for (const auto& [value, text] : enumCases(BRollEntrance{}))
        entrances.emplace_back(QString::fromUtf8(text), int(value));
    // The pickers and the switch read the overlay live, so a choice made
    // from the keyboard leaves the menu in place for the next one.
    group->addRow(new MenuRow(QStringLiteral("Layout"),
                              {[this] { const auto x = broll(); return x ? int(x->layout) : 0; },
                               [this](const int& v) { writeOverlay([v](BRoll& x) { x.layout = BRollLayout(v); }); }},
                              layouts));
    group->addRow(new RowDivider);
    group->addRow(new ValueRow(QStringLiteral("Opacity"), binding(&ItemAdjust::opacity),
                               {0.1, 1, 5, 0, "%", 100, true, false, 1}));
    group->addRow(new RowDivider);
    group->addRow(new MenuRow(QStringLiteral("Comes in with"),
                              {[this] { const auto x = broll(); return x ? int(x->entrance) : 0; },
                               [this](const int& v) { writeOverlay([v](BRoll& x) { x.entrance = BRollEntrance(v); }); }},
                              entrances));
    // Only photos offer the slow zoom.
    if (b.isImage) {
        group->addRow(new RowDivider);
        group->addRow(new SwitchRow(QStringLiteral("Slow zoom (Ken Burns)"),
                                    {[this] { const auto x = broll(); return x && x->kenBurns; },
                                     [this](const bool& on) { writeOverlay([on](BRoll& x) { x.kenBurns = on; }); }}));
    }
    return group;
}

QWidget* ItemInspector::sound()
{
    auto* group = new InspectorGroup(QStringLiteral("SOUND"), nullptr, body_);
    group->addRow(new ValueRow(QStringLiteral("Volume"), binding(&ItemAdjust::volume),
                               {-40, 12, 1, 0, " dB", 1, true, true, 0}));
    group->addRow(new RowDivider);
    group->addRow(new SwitchRow(QStringLiteral("Mute this clip"),
                                {[this] { return editor_.adjust(item_).volume <= VolumeEnvelope::silenceDB; },
                                 [this](const bool& on) {
                                     editor_.updateAdjust(item_, [on](ItemAdjust& a) { a.volume = on ? -40 : 0; });
                                 }}));
    return group;
}

QWidget* ItemInspector::actions()
{
    auto* row = new QWidget(body_);
    auto* line = buttonRow(row, 8, {4, 0, 4, 0});
    rows_.resetAll = new InlineButton(QStringLiteral("Reset All"), QStringLiteral("\u21BA"), false, [this] {
        // Puts every adjustment back to its defaults in one edit.
        editor_.updateAdjust(item_, [](ItemAdjust& a) { a = ItemAdjust{}; });
    });
    rows_.resetAll->setToolTip(QStringLiteral("Back to how it was recorded"));
    // Hidden, it keeps its room: the panel scrolled to its end does not
    // shift under the pointer as a slider above crosses its default.
    QSizePolicy keep = rows_.resetAll->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    rows_.resetAll->setSizePolicy(keep);
    line->addWidget(rows_.resetAll);
    line->addStretch(1);
    // Only overlays offer Duplicate.
    if (item_.kind == TimelineItem::Kind::overlay)
        line->addWidget(new InlineButton(QStringLiteral("Duplicate"), QStringLiteral("\u29C9"), false,
                                         [this] { editor_.duplicate(item_); }));
    // An overlay can always be deleted, a clip only while at least two clips exist, so the last
    // clip cannot be removed here.
    if (item_.kind != TimelineItem::Kind::clip || editor_.project().videoClips().size() >= 2)
        // Removing the item may close this view: the action holds no `this`.
        line->addWidget(new InlineButton(QStringLiteral("Delete"), QStringLiteral("\u2715"), false,
                                         [&editor = editor_, item = item_] {
                                             editor.remove(item);
                                             // Closes the inspector after removing the item, if it
                                             // is still open.
                                             if (editor.itemInspectorOpen()) editor.setItemInspectorOpen(false);
                                         }));
    return row;
}

}  // namespace vt::ui
