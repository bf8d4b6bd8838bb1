/*
 * Builds the inspector's B-roll panel: a transitions group with a menu for the cut transition and
 * two notes, then a B-roll group with an add button, a stack of BRollRow rows and a tip. The
 * constructor ties it to the editor's signals. Project changes refresh the transitions at once and
 * schedule a list rebuild; plan changes refresh the transitions; placement and thumbnail changes
 * schedule a rebuild; selection changes retitle the add button. Each rebuild discards every row
 * and makes new ones from the project, moving keyboard focus to the matching control of the row
 * with the same id.
 */
#include "ui/inspector/BRollView.h"

#include "ui/inspector/BRollRow.h"
#include "ui/inspector/FeatureRow.h"
#include "ui/inspector/InlineButton.h"
#include "ui/inspector/InspectorGroup.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/MenuRow.h"
#include "ui/inspector/RowDivider.h"
#include "ui/inspector/RowNote.h"
#include "ui/theme/OpenPanel.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt::ui {

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The chooser used when none is given: the patterns are joined with spaces into the dialog's
// filter, and a cancelled dialog's empty path becomes no result.
EditorModel::FileChooser systemChooser(QWidget* parent)
{
    return [parent](const std::string& message, const std::vector<std::string>& patterns) -> std::optional<std::string> {
        QStringList globs;
        for (const std::string& pattern : patterns) globs << QString::fromStdString(pattern);
        const QString path = OpenPanel::chooseFile(parent, QString::fromStdString(message),
                                                   QObject::tr("Videos and photos (%1)").arg(globs.join(' ')), OpenPanel::Kind::video);
        if (path.isEmpty()) return std::nullopt;
        return path.toStdString();
    };
}

// The controls of a row the keyboard reaches, in the order they were made.
QList<QWidget*> reachable(const BRollRow& row)
{
    // Only widgets whose policy includes tab focus count, so labels are skipped and an index names
    // the same control in a rebuilt row that has the same controls.
    QList<QWidget*> out;
    for (QWidget* w : row.findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus) out << w;
    return out;
}

}  // namespace

BRollView::BRollView(EditorModel& editor, EditorModel::FileChooser choose, QWidget* parent)
    : FeaturePanel({}, parent), editor_(editor), choose_(choose ? std::move(choose) : systemChooser(this))
{
    column()->addWidget(buildTransitions());
    column()->addWidget(buildBRollGroup());
    // Transitions refresh at once, while the list rebuild goes through scheduleRefresh.
    connect(&editor_, &EditorModel::projectChanged, this, [this] {
        refreshTransitions();
        scheduleRefresh([this] { rebuildList(); });
    });
    connect(&editor_, &EditorModel::planChanged, this, &BRollView::refreshTransitions);
    for (auto signal : {&EditorModel::brollPlacementsChanged, &EditorModel::brollThumbsChanged})
        connect(&editor_, signal, this, [this] { scheduleRefresh([this] { rebuildList(); }); });
    connect(&editor_, &EditorModel::selectionChanged, this, &BRollView::refreshAddButton);
    refreshTransitions();
    refreshAddButton();
    rebuildList();
}

QString BRollView::transitionNote(CutTransition transition)
{
    switch (transition) {
    case CutTransition::none: return QStringLiteral("Straight jump cuts");
    case CutTransition::zoomPunch: return QStringLiteral("Alternates close and wide framing on every cut");
    case CutTransition::zoomIn: return QStringLiteral("Each new shot eases in from a slight zoom");
    case CutTransition::flash: return QStringLiteral("A quick white flash");
    case CutTransition::dipBlack: return QStringLiteral("A quick dip through black");
    case CutTransition::whip: return QStringLiteral("Motion-blurred whip pan");
    case CutTransition::glitch: return QStringLiteral("RGB-split glitch");
    }
    return {};
}

QWidget* BRollView::buildTransitions()
{
    auto* group = new InspectorGroup(QStringLiteral("TRANSITIONS"), nullptr, content());
    std::vector<std::pair<QString, int>> options;
    for (const auto& [value, label] : enumCases(CutTransition{})) options.emplace_back(text(label), static_cast<int>(value));
    // The getter shows an absent transition as None.
    Binding<int> shown{[this] { return static_cast<int>(editor_.project().cutTransition.value_or(CutTransition::none)); },
                       [this](const int& value) {
                           // Stored even for "None", so the field is no longer absent.
                           editor_.updateProject([value](Project& p) { p.cutTransition = static_cast<CutTransition>(value); });
                           editor_.visualChanged();
                       }};
    parts_.transition = new MenuRow(QStringLiteral("At jump cuts"), shown, options, group);
    group->addRow(parts_.transition);
    parts_.transitionNote = new RowNote({}, group);
    group->addRow(parts_.transitionNote);
    parts_.noCutsNote =
        new RowNote(QStringLiteral("No cuts yet. Remove fillers or trim pauses in the transcript to create some."), group);
    group->addRow(parts_.noCutsNote);
    return group;
}

QWidget* BRollView::buildBRollGroup()
{
    // The file is asked for through choose_, and nothing is added when it gives no path.
    parts_.add = new InlineButton({}, QStringLiteral("+"), true, [this] {
        if (const auto path = EditorModel::pickBRollFile(choose_)) editor_.addBRoll(*path);
    });
    auto* group = new InspectorGroup(QStringLiteral("B-ROLL"), parts_.add, content());
    auto* holder = new QWidget(group);
    list_ = rowStack(holder);
    group->addRow(holder);
    auto* tip = new RowNote(
        QStringLiteral("Tip: select words in the transcript (Shift-click for a range), then add. Or right-click a word → Add B-roll."),
        group);
    // Adds 6 points above the tip to set it apart from the list.
    tip->setContentsMargins(tip->contentsMargins() + QMargins(0, 6, 0, 0));
    group->addRow(tip);
    return group;
}

void BRollView::refreshTransitions()
{
    parts_.transition->refresh();
    const CutTransition shown = editor_.project().cutTransition.value_or(CutTransition::none);
    parts_.transitionNote->setText(transitionNote(shown));
    // The no-cuts note shows only when a transition other than None is chosen and the plan has
    // fewer than two segments, leaving no jump cut for it to apply to.
    parts_.noCutsNote->setVisible(shown != CutTransition::none && editor_.plan().segments.size() < 2);
}

void BRollView::refreshAddButton()
{
    // The title follows whether any words are selected.
    parts_.add->setText(editor_.selection().empty() ? QStringLiteral("+ Add at Playhead") : QStringLiteral("+ Add over Selection"));
}

void BRollView::rebuildList()
{
    // A picker or switch changed from the keyboard or the wheel builds its
    // row again; the same control of the new row takes the focus, so the
    // next key or notch moves it on.
    std::optional<std::pair<Uuid, qsizetype>> focused;
    // Records the id of the row holding the focus and the index of the focused control among its
    // reachable ones; the index is −1 when that control is not tab-reachable.
    for (BRollRow* row : parts_.rows)
        if (QWidget* focus = QApplication::focusWidget(); focus && row->isAncestorOf(focus))
            focused = std::pair{row->id(), reachable(*row).indexOf(focus)};
    fillList();
    for (BRollRow* row : parts_.rows) {
        if (!focused || row->id() != focused->first) continue;
        const QList<QWidget*> controls = reachable(*row);
        // An index of −1, or one past the new row's controls, restores no focus.
        if (focused->second < 0 || focused->second >= controls.size()) break;
        row->show();  // a hidden widget takes no focus
        controls[focused->second]->setFocus(Qt::OtherFocusReason);
    }
}

void BRollView::fillList()
{
    // Old rows and dividers go, and the counters are reset to match.
    clearLayout(list_);
    parts_.rows.clear();
    parts_.dividers = 0;
    parts_.emptyRow = nullptr;
    auto* holder = list_->parentWidget();
    const auto& brolls = editor_.project().brolls;
    // An absent list and an empty list both show the single empty-state row.
    if (!brolls || brolls->empty()) {
        parts_.emptyRow = new FeatureRow(QStringLiteral("No B-roll yet"), QStringLiteral("❐"),
                                         QStringLiteral("Cutaway clips and photos, pinned to your words so they follow "
                                                        "edits. Videos play muted; photos get a slow Ken Burns zoom."),
                                         new QWidget, holder);
        list_->addWidget(parts_.emptyRow);
        return;
    }
    // A divider precedes every row but the first, so n items give n − 1 dividers.
    for (const BRoll& item : *brolls) {
        if (!parts_.rows.empty()) {
            list_->addWidget(new RowDivider(holder));
            ++parts_.dividers;
        }
        std::optional<BRollPlacement> placement;
        // The first placement with a matching id is used; an item with none gets the words-cut
        // warning.
        for (const BRollPlacement& placed : editor_.brollPlacements())
            if (placed.item.id == item.id) {
                placement = placed;
                break;
            }
        auto* row = new BRollRow(editor_, item, placement, holder);
        parts_.rows.push_back(row);
        list_->addWidget(row);
    }
}

}  // namespace vt::ui
