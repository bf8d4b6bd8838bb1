/*
 * Hosts the inspector: a header with a glyph and a title, and below it one body that shows either
 * the selected clip or overlay, or the current tab's view. refresh runs on tab, selection and
 * item-inspector changes; it always rewrites the header but replaces the body only when the shown
 * item or tab differs. Each new body has its scroll bars set and panel wheel guards installed
 * before it is added. makeBody uses the shownItem_ and shownTab_ that refresh stores just before
 * calling it.
 */
#include "ui/inspector/InspectorPanel.h"

#include "editor/EditorModel.h"
#include "editor/SoundPictureJobs.h"
#include "ui/inspector/BRollView.h"
#include "ui/inspector/ColorView.h"
#include "ui/inspector/EffectsView.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/HookView.h"
#include "ui/inspector/ItemInspector.h"
#include "ui/inspector/MotionSection.h"
#include "ui/inspector/PanelWheel.h"
#include "ui/inspector/ThumbnailView.h"
#include "ui/inspector/VoiceView.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/PostView.h"
#include "ui/inspector/StyleBrowserView.h"
#include "ui/inspector/StyleEditorView.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace vt::ui {

namespace {

// Uses the view's explicit length, so the text need not end in a null character.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// Looks up a symbol name among a fixed set of names in order; any name not in the table gets a
// bullet.
QString symbolGlyph(const QString& symbolName)
{
    static const std::array<std::pair<const char*, const char*>, 11> glyphs{{
        {"textformat", "Aa"}, {"slider.horizontal.3", "☰"}, {"mic.fill", "🎙"}, {"wand.and.stars", "✨"},
        {"rectangle.on.rectangle", "❐"}, {"sparkle", "✦"}, {"bolt.fill", "⚡"}, {"photo", "🖼"},
        {"paperplane", "➤"}, {"square.and.arrow.up", "⇪"}, {"slider.horizontal.below.rectangle", "▭"},
    }};
    for (const auto& [name, glyph] : glyphs)
        if (symbolName == QLatin1String(name)) return QString::fromUtf8(glyph);
    return QStringLiteral("•");
}

InspectorPanel::InspectorPanel(EditorModel& editor, ExportAction& exportAction, OpenCaptionWriting openWriting,
                               QWidget* parent)
    : QWidget(parent), editor_(editor), exportAction_(exportAction), openWriting_(std::move(openWriting))
{
    auto* column = new QVBoxLayout(this);
    // Two pixels above the header and 10 between the header and the body.
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(10);
    auto* header = new QWidget(this);
    header->setMinimumHeight(24);
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    icon_ = kit::label({}, 13, QFont::Medium, kit::secondaryText(), header);
    icon_->setAlignment(Qt::AlignCenter);
    row->addWidget(icon_);
    title_ = kit::label({}, 15, QFont::DemiBold, kit::ink(), header);
    QFont f = title_->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    title_->setFont(f);
    row->addWidget(title_);
    row->addStretch(1);
    column->addWidget(header);

    SoundPictureJobs::of(editor_);  // cleanup, music and stabilization resume with the editor, whatever tab shows
    connect(&editor_, &EditorModel::inspectorTabChanged, this, &InspectorPanel::refresh);
    connect(&editor_, &EditorModel::itemInspectorOpenChanged, this, &InspectorPanel::refresh);
    connect(&editor_, &EditorModel::timelineSelectionChanged, this, &InspectorPanel::refresh);
    refresh();
}

// Only a clip or an overlay gets the item inspector, and only while it is open; any other case
// falls back to the tab.
std::optional<TimelineItem> InspectorPanel::inspected(bool itemInspectorOpen, const std::optional<TimelineItem>& selection)
{
    if (!itemInspectorOpen || !selection) return std::nullopt;
    if (selection->kind != TimelineItem::Kind::clip && selection->kind != TimelineItem::Kind::overlay) return std::nullopt;
    return selection;
}

QString InspectorPanel::headerTitle() const { return title_->text(); }
QString InspectorPanel::headerIcon() const { return iconName_; }

void InspectorPanel::refresh()
{
    const auto item = inspected(editor_.itemInspectorOpen(), editor_.timelineSelection());
    // Exactly one of item and tab holds a value, so together they name what the body shows.
    const std::optional<InspectorTab> tab = item ? std::nullopt : std::optional(editor_.inspectorTab());
    if (item) {
        iconName_ = QStringLiteral("slider.horizontal.below.rectangle");
        title_->setText(item->kind == TimelineItem::Kind::clip ? QStringLiteral("Clip") : QStringLiteral("On Top"));
    } else {
        iconName_ = text(icon(*tab));
        title_->setText(text(json::enumText(*tab)));
    }
    icon_->setText(symbolGlyph(iconName_));
    // The title and glyph are rewritten on every refresh, even when the body stays.
    kit::reserveGlyph(*icon_, 18);
    // A selection change that leaves the shown item and tab unchanged keeps the existing body and
    // its state.
    if (body_ && item == shownItem_ && tab == shownTab_) return;
    shownItem_ = item;
    shownTab_ = tab;
    if (body_) {
        layout()->removeWidget(body_);
        // The old body is taken out of the layout now and deleted later, once control returns to
        // the event loop.
        body_->deleteLater();
    }
    body_ = makeBody();
    // The panels scroll their own content, down only: a panel's vertical
    // scroll bar shows whenever there is more to see (nothing else tells that
    // a list such as the look grid goes on), the horizontal one never. Text
    // fields inside them grow with their text and show none. The wheel over
    // a panel scrolls it, whatever value control it passes over.
    for (auto* area : body_->findChildren<QAbstractScrollArea*>()) {
        // Only a QScrollArea counts as a panel; other scroll areas, such as text fields, get no
        // scroll bars.
        const bool panel = qobject_cast<QScrollArea*>(area) != nullptr;
        area->setVerticalScrollBarPolicy(panel ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (panel) PanelWheel::guard(*area);
    }
    // Stretch 1 lets the body take all the height under the header.
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);
}

QWidget* InspectorPanel::makeBody()
{
    if (shownItem_) return new ItemInspector(editor_, *shownItem_, this);
    // Every tab case either returns or, for export, breaks to the return after the switch.
    switch (*shownTab_) {
    case InspectorTab::styles: return new StyleBrowserView(editor_, openWriting_, this);
    case InspectorTab::customize: return new StyleEditorView(editor_, this);
    case InspectorTab::voice: return new VoiceView(editor_, SoundPictureJobs::of(editor_).voice(), this);
    case InspectorTab::color: return new ColorView(editor_, SoundPictureJobs::of(editor_), {}, this);
    case InspectorTab::broll: return new BRollView(editor_, {}, this);
    case InspectorTab::effects: return new EffectsView(editor_, new MotionSection(editor_), this);
    case InspectorTab::hook: return new HookView(editor_, this);
    case InspectorTab::thumbnail: return new ThumbnailView(editor_, {}, this);
    case InspectorTab::post: return new PostView(editor_, HookGenerator::aiStatus(), this);
    case InspectorTab::exportTab: break;
    }
    // Reached for the export tab.
    return new ExportView(editor_, exportAction_, {}, this);
}

}  // namespace vt::ui
