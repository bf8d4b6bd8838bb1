/*
 * Builds the Export tab as one column of groups: settings, the Export button with progress and
 * result, what the export includes, other text formats, and a post-package section. It keeps that
 * column in step with the editor model and the export action. Each build method creates its
 * widgets and stores pointers in Parts. The three refresh methods read the current model and
 * action state into those widgets, setting texts, checks, enabled states and visibility. User
 * edits go back only through ExportAction setters, whose signals trigger the refreshes, so the
 * widgets never hold the truth themselves. Save locations always come from askWhere_.
 */
#include "ui/inspector/ExportView.h"

#include "editor/EditorModel.h"
#include "export/ExportAction.h"
#include "model/PanelFolders.h"
#include "ui/inspector/BitrateRow.h"
#include "ui/inspector/ExportSummary.h"
#include "ui/theme/FileRevealer.h"
#include "ui/theme/SegmentedLook.h"
#include "ui/theme/TextFitting.h"
#include "ui/inspector/FeatureColumn.h"
#include "ui/inspector/FlowLayout.h"
#include "ui/inspector/InlineButton.h"
#include "ui/inspector/InspectorGroup.h"
#include "ui/inspector/InspectorRow.h"
#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/PostPackage.h"
#include "ui/inspector/PressableButton.h"
#include "ui/inspector/RowDivider.h"
#include "ui/inspector/RowNote.h"
#include "ui/inspector/SavePanel.h"
#include "ui/inspector/StopSlider.h"
#include "ui/inspector/SwitchRow.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vt::ui {

namespace {

// Checkable and auto-exclusive, so among buttons sharing one parent widget only one stays checked;
// segmentPair gives each pair its own parent so the pairs stay independent.
QToolButton* segment(const QString& title, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(title);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    return b;
}

// Returns the container widget and hands back its layout through the out-parameter, so the caller
// can fill the row before adding the widget anywhere.
QWidget* hbox(QWidget* parent, QMargins margins, int spacing, QHBoxLayout** layout)
{
    auto* w = new QWidget(parent);
    *layout = new QHBoxLayout(w);
    (*layout)->setContentsMargins(margins);
    (*layout)->setSpacing(spacing);
    return w;
}

// Two segments side by side, touching, in the shared segmented look.
QWidget* segmentPair(QToolButton* left, QToolButton* right, QWidget* parent)
{
    // Zero margins and spacing let the two segments touch.
    QHBoxLayout* row = nullptr;
    QWidget* pair = hbox(parent, {0, 0, 0, 0}, 0, &row);
    for (QToolButton* b : {left, right}) {
        // Reparenting puts exactly these two buttons under one parent, which is the scope of their
        // auto-exclusivity; buttons created without a parent get their owner here.
        b->setParent(pair);
        row->addWidget(b);
    }
    SegmentedLook::apply({left, right});
    return pair;
}

// A semibold title and a value text at its side, then a flexible space.
QWidget* titledValueRow(QWidget* parent, const QString& title, ElidedLabel** value, QHBoxLayout** layout)
{
    // The 12/10 margins match the settings header row, so the title lines up with it.
    auto* row = hbox(parent, {12, 10, 12, 10}, 8, layout);
    (*layout)->addWidget(kit::label(title, 13, QFont::DemiBold, kit::ink(), row));
    // The value shortens at its end rather than widen the panel.
    *value = kit::elidedLabel(Qt::ElideRight, 13, kit::secondaryText(), row);
    (*layout)->addWidget(*value);
    (*layout)->addStretch(1);
    return row;
}

}  // namespace

// The build calls must run before the connects and refreshes, since the refreshes dereference the
// widget pointers the builds store in parts_.
ExportView::ExportView(EditorModel& editor, ExportAction& action, SaveAsker askWhere, QWidget* parent)
    : QWidget(parent), editor_(editor), action_(action), askWhere_(std::move(askWhere)), parts_(std::make_unique<Parts>())
{
    // An empty SaveAsker is replaced with the system save panel, so startExport and saveText can
    // call askWhere_ without checking it.
    if (!askWhere_) askWhere_ = [](const QString& name, const QString& filter) { return savePanel(name, filter); };

    // content is the widget the column lays out; it becomes the owner of PostPackage, which is
    // added below.
    auto* column = featureColumn(this);
    QWidget* content = column->parentWidget();
    // The order of these calls is the order of the groups from top to bottom.
    column->addWidget(buildSettingsGroup());
    column->addWidget(buildActionBlock());
    column->addWidget(buildIncludedGroup());
    column->addWidget(buildOtherFormatsGroup());
    column->addWidget(new PostPackage(editor_, action_, content));
    column->addStretch(1);

    // Settings affect all three areas: audio only changes the button text and disables the
    // thumbnail switch as well as the settings rows.
    connect(&action_, &ExportAction::settingsChanged, this, [this] { refreshSettings(); refreshAction(); refreshIncluded(); });
    connect(&action_, &ExportAction::stateChanged, this, &ExportView::refreshAction);
    connect(&action_, &ExportAction::sideFilesChanged, this, &ExportView::refreshIncluded);
    // Each editor signal refreshes only the areas that read what it changes; a new source changes
    // HDR availability and whether export can start.
    connect(&editor_, &EditorModel::projectChanged, this, [this] { refreshSettings(); refreshIncluded(); });
    connect(&editor_, &EditorModel::planChanged, this, [this] { refreshSettings(); refreshIncluded(); });
    connect(&editor_, &EditorModel::sourceChanged, this, [this] { refreshSettings(); refreshAction(); });
    connect(&editor_, &EditorModel::exportErrorChanged, this, &ExportView::refreshAction);
    connect(&editor_, &EditorModel::unreadableClipsChanged, this, &ExportView::refreshAction);
    // The thumbnail side file can be chosen once the search has found frames.
    auto candidates = [this] { setThumbnailCandidatesAvailable(!editor_.thumbCandidates().empty()); };
    connect(&editor_, &EditorModel::thumbCandidatesChanged, this, candidates);
    // Set directly rather than through the setter, because refreshIncluded already runs once
    // below.
    thumbnailsAvailable_ = !editor_.thumbCandidates().empty();
    // The widgets start empty (summary, notes, size, progress) until these first refreshes fill
    // them.
    refreshSettings();
    refreshAction();
    refreshIncluded();
}

ExportView::~ExportView() = default;

QWidget* ExportView::buildSettingsGroup()
{
    auto& p = *parts_;
    auto* group = new InspectorGroup(QStringLiteral("EXPORT"));
    QHBoxLayout* header = nullptr;
    auto* headerRow = hbox(group, {12, 10, 12, 10}, 8, &header);
    // The summary is what the user checks before exporting, so it stays whole
    // on one line: beside the title where the row has room, else below it.
    auto* titles = new QWidget(headerRow);
    // The flow puts the summary next to the title when the row is wide enough, and below it when
    // it is not.
    auto* flow = new FlowLayout(8, 2, titles);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(kit::label(QStringLiteral("Export Settings"), 13, QFont::DemiBold, kit::ink(), titles));
    // Left empty here; refreshSettings writes the summary.
    p.summary = kit::label({}, 13, QFont::Normal, kit::secondaryText(), titles);
    flow->addWidget(p.summary);
    header->addWidget(titles, 1, Qt::AlignVCenter);
    p.autoMode = segment(QStringLiteral("Auto"), headerRow);
    p.manualMode = segment(QStringLiteral("Manual"), headerRow);
    header->addWidget(segmentPair(p.autoMode, p.manualMode, headerRow));
    // Clicks only ask the action to switch mode; the checked state is set back from the action's
    // settings in refreshSettings.
    connect(p.autoMode, &QToolButton::clicked, this, [this] { action_.setExportMode(ExportSettings::Mode::automatic); });
    connect(p.manualMode, &QToolButton::clicked, this, [this] { action_.setExportMode(ExportSettings::Mode::manual); });
    group->addRow(headerRow);
    group->addRow(new RowDivider);

    // Reads the whole current settings, changes one field and writes them back, so the other
    // fields keep their values. Each call reads afresh, so no stale copy is kept.
    auto writeSettings = [this](auto change) {
        ExportSettings s = action_.exportSettings();
        change(s);
        action_.setExportSettings(s);
    };
    // A SwitchRow gets a getter and a setter; its refresh() shows what the getter returns.
    p.audioOnly = new SwitchRow(QStringLiteral("Export Audio Only"),
                                {[this] { return action_.exportSettings().audioOnly; },
                                 [writeSettings](const bool& on) { writeSettings([on](ExportSettings& s) { s.audioOnly = on; }); }},
                                QStringLiteral("The edited sound (cuts, cleanup, music, voiceover) as an .m4a file"));
    group->addRow(p.audioOnly);
    // The getter reports off when there is no source or the source is not HDR, even if the stored
    // flag is on, so the stored choice is kept for a later HDR source.
    p.hdr = new SwitchRow(QStringLiteral("HDR"),
                          {[this] { return action_.exportSettings().hdr && editor_.source() && editor_.source()->isHDR; },
                           [writeSettings](const bool& on) { writeSettings([on](ExportSettings& s) { s.hdr = on; }); }},
                          QStringLiteral("10-bit HEVC with HLG, for HDR videos"));
    group->addRow(p.hdr);
    p.standardRangeNote = new RowNote(QStringLiteral("Your video isn't HDR, so it exports in standard range."));
    group->addRow(p.standardRangeNote);
    // Its text comes from ExportSummary::automaticNote in refreshSettings.
    p.automaticNote = new RowNote({});
    group->addRow(p.automaticNote);

    // Shown only in manual mode and only when audio only is off; see refreshSettings.
    p.manualBlock = new QWidget(group);
    auto* manual = new QVBoxLayout(p.manualBlock);
    manual->setContentsMargins(0, 0, 0, 0);
    manual->setSpacing(0);
    manual->addWidget(new RowDivider);
    QStringList resolutionLabels, rateLabels;
    // Stop i of the slider is index i of ExportSettings::resolutions; the getter and setter pass
    // that index as the resolution.
    for (const auto& row : ExportSettings::resolutions) resolutionLabels << QString::fromUtf8(row.label.data(), static_cast<qsizetype>(row.label.size()));
    // Rates are labelled with their integer part, so a fractional rate such as 29.97 would read
    // "29".
    for (double fps : ExportSettings::frameRates) rateLabels << QString::number(static_cast<int>(fps));
    // setManualExport takes optional resolution, rate and codec; nullopt leaves that part as it
    // is, so each control changes only its own.
    p.resolution = new StopSlider(QStringLiteral("Resolution"), resolutionLabels,
                                  {[this] { return action_.exportSettings().resolution; },
                                   [this](const int& i) { action_.setManualExport(i, std::nullopt, std::nullopt); }});
    p.frameRate = new StopSlider(QStringLiteral("FPS"), rateLabels,
                                 {[this] { return action_.exportSettings().frameRate; },
                                  [this](const int& i) { action_.setManualExport(std::nullopt, i, std::nullopt); }});
    // The row is bounded to 1 through 300.
    p.bitrate = new BitrateRow({[this] { return action_.exportSettings().bitrate; },
                                [writeSettings](const double& v) { writeSettings([v](ExportSettings& s) { s.bitrate = v; }); }},
                               1, 300);
    // Made without a parent; segmentPair reparents them into the codec pair.
    p.h264 = segment(QStringLiteral("H.264"), nullptr);
    p.hevc = segment(QStringLiteral("HEVC"), nullptr);
    QWidget* codecs = segmentPair(p.h264, p.hevc, nullptr);
    connect(p.h264, &QToolButton::clicked, this, [this] { action_.setManualExport(std::nullopt, std::nullopt, VideoCodec::h264); });
    connect(p.hevc, &QToolButton::clicked, this, [this] { action_.setManualExport(std::nullopt, std::nullopt, VideoCodec::hevc); });
    p.upscaleNote = new RowNote(QStringLiteral("Higher than your video's own resolution: the file gets bigger, not sharper."));
    // The casts give the braced list a single element type so it deduces as one initializer list.
    for (QWidget* w : {static_cast<QWidget*>(p.resolution), static_cast<QWidget*>(p.frameRate),
                       static_cast<QWidget*>(p.bitrate), static_cast<QWidget*>(new InspectorRow(QStringLiteral("Codec"), {}, codecs)),
                       static_cast<QWidget*>(p.upscaleNote)})
        manual->addWidget(w);
    group->addRow(p.manualBlock);
    group->addRow(new RowDivider);

    QHBoxLayout* sizeLine = nullptr;
    group->addRow(titledValueRow(group, QStringLiteral("Estimated File Size"), &p.estimatedSize, &sizeLine));
    return group;
}

QWidget* ExportView::buildActionBlock()
{
    auto& p = *parts_;
    // No parent yet; adding it to the feature column gives it one.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    p.exportButton = new PressableButton(QStringLiteral("Export"), block);
    p.exportButton->setFill(kit::accentFill(), 11);
    p.exportButton->setTextColour(DynamicColor{kit::onAccent(), kit::onAccent()});
    QFont f = p.exportButton->font();
    f.setPointSizeF(15);
    f.setWeight(QFont::DemiBold);
    p.exportButton->setFont(f);
    p.exportButton->setMinimumHeight(44);
    connect(p.exportButton, &QPushButton::clicked, this, &ExportView::startExport);
    // The lambda checks the button's visibility, so the shortcut does nothing while an export runs
    // and the button is hidden. startExport itself checks whether an export can start.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (parts_->exportButton->isVisible()) startExport();
    });
    column->addWidget(p.exportButton);

    p.progressBlock = new QWidget(block);
    auto* progressColumn = new QVBoxLayout(p.progressBlock);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    p.progress = new QProgressBar(p.progressBlock);
    // A 0 to 1000 range shows progress to a tenth of a percent from the 0 to 1 fraction.
    p.progress->setRange(0, 1000);
    p.progress->setTextVisible(false);
    bar->addWidget(p.progress, 1);
    // Cancel only asks the action to stop; the block is hidden once stateChanged leads
    // refreshAction to find no progress.
    bar->addWidget(new InlineButton(QStringLiteral("Cancel"), {}, false, [this] { action_.cancelExport(); }, p.progressBlock));
    progressColumn->addLayout(bar);
    p.progressText = kit::label({}, 12, QFont::Normal, kit::secondaryText(), p.progressBlock);
    progressColumn->addWidget(p.progressText);
    column->addWidget(p.progressBlock);

    QHBoxLayout* fileLine = nullptr;
    // Shown only while the action has a last export URL; see refreshAction.
    p.fileRow = hbox(block, {0, 0, 0, 0}, 6, &fileLine);
    fileLine->addWidget(kit::label(QStringLiteral("✔"), 12.5, QFont::Normal, QColor(52, 199, 89), p.fileRow));
    // The name takes all the room the button beside it leaves: whole where
    // it fits, else shortened in its middle, so the panel keeps the
    // inspector's width and the button stays whole.
    p.fileName = kit::elidedLabel(Qt::ElideMiddle, 12.5, kit::ink(), p.fileRow);
    p.fileName->setObjectName(QStringLiteral("exportedFileName"));
    fileLine->addWidget(p.fileName, 1);
    fileLine->addWidget(new InlineButton(QStringLiteral("Show in the file manager"), {}, false, [this] {
        // The revealer is made on first use unless setRevealer has supplied one, which is how
        // tests can replace it.
        if (!revealer_) revealer_ = std::make_shared<SystemFileRevealer>();
        // Without a written file the click does nothing.
        if (auto url = action_.lastExportURL()) showInFileManager(*revealer_, {*url}, this, QStringLiteral("file"));
    }, p.fileRow));
    column->addWidget(p.fileRow);

    // Word wrap lets a long message grow in height instead of widening the panel.
    p.error = kit::label({}, 12, QFont::Normal, Theme::errorText, block);
    p.error->setWordWrap(true);
    column->addWidget(p.error);
    return block;
}

QWidget* ExportView::buildIncludedGroup()
{
    auto& p = *parts_;
    auto* group = new InspectorGroup(QStringLiteral("INCLUDED"));
    // Called with zero lengths only to learn the rows' titles and count; refreshIncluded later
    // replaces the values with real lengths and matches them to these labels by index.
    for (const auto& [title, value] : ExportSummary::included(editor_.project(), 0, 0)) {
        // A long value (a hook, a look's name) is shortened in its middle.
        auto* valueLabel = kit::elidedLabel(Qt::ElideMiddle, 12.5, kit::secondaryText());
        valueLabel->setFullText(value);
        p.includedValues.push_back(valueLabel);
        group->addRow(new InspectorRow(title, {}, valueLabel));
    }
    group->addRow(new RowDivider);
    // The switch shows the action's value and writes it back through setAlsoSRT.
    p.alsoSRT = new SwitchRow(QStringLiteral("Also save .srt subtitles"),
                              {[this] { return action_.alsoSRT(); }, [this](const bool& on) { action_.setAlsoSRT(on); }});
    // An audio file gets no thumbnail beside it: the switch shows off while
    // audio only is chosen, and the choice comes back with the video.
    p.alsoThumbnail = new SwitchRow(QStringLiteral("Also save thumbnail .png"),
                                    {[this] { return action_.alsoThumbnail() && !action_.exportSettings().audioOnly; },
                                     [this](const bool& on) { action_.setAlsoThumbnail(on); }},
                                    QStringLiteral("Find frames in the Thumbnail tab first"));
    // Shown only when no thumbnail frames exist yet and audio only is off; see refreshIncluded.
    p.thumbnailNote = new RowNote(QStringLiteral("Find frames in the Thumbnail tab first"));
    group->addRow(p.alsoSRT);
    group->addRow(p.alsoThumbnail);
    group->addRow(p.thumbnailNote);
    return group;
}

QWidget* ExportView::buildOtherFormatsGroup()
{
    auto* group = new InspectorGroup(QStringLiteral("OTHER FORMATS"));
    QHBoxLayout* line = nullptr;
    auto* row = hbox(group, {12, 8, 12, 8}, 8, &line);
    // Each entry is a button title and the file extension passed to saveText.
    const std::pair<const char*, const char*> formats[] = {{"SRT", "srt"}, {"VTT", "vtt"}, {"Transcript", "txt"}};
    for (const auto& [title, ext] : formats) {
        QString extension = QString::fromLatin1(ext);
        // extension is captured by value, so each button keeps its own.
        line->addWidget(new InlineButton(QString::fromLatin1(title), QStringLiteral("\u2193"), false,
                                         [this, extension] { saveText(extension); }, row));
    }
    line->addStretch(1);
    group->addRow(row);
    return group;
}

void ExportView::setThumbnailCandidatesAvailable(bool available)
{
    // Only the included group depends on this flag, so only that group is refreshed.
    thumbnailsAvailable_ = available;
    refreshIncluded();
}

void ExportView::startExport()
{
    // No panel asks for a file that would then not be written.
    if (!action_.canStartExport()) return;
    const bool audioOnly = action_.exportSettings().audioOnly;
    const QString name = ExportSummary::suggestedName(QString::fromStdString(editor_.project().name), audioOnly);
    // The filter follows the file kind: m4a for audio only, else mp4. isExporting is checked after
    // the panel returns, so no second export starts if one began while the panel was open.
    auto destination = askWhere_(name, typeFilterFor(audioOnly ? QStringLiteral("m4a") : QStringLiteral("mp4")));
    // The action keeps the folder once the file is written, whatever panel
    // is open by then.
    if (destination && !action_.isExporting()) action_.startExport(*destination);
}

void ExportView::saveText(const QString& extension)
{
    // The suggested name is the project name plus the extension: project "Trip" with "vtt" gives
    // "Trip.vtt".
    auto destination = askWhere_(QString::fromStdString(editor_.project().name) + "." + extension, typeFilterFor(extension));
    // A cancelled panel writes nothing. The folder is remembered only when the action reports that
    // the write worked.
    if (!destination) return;
    // A write that fails is said with the export's own failures.
    if (action_.saveText(*destination, extension.toStdString())) PanelFolders::rememberSaved(*destination, extension.toStdString());
}

void ExportView::refreshSettings()
{
    auto& p = *parts_;
    const ExportSettings settings = action_.exportSettings();
    // The resolved export drives the summary, the automatic note, the codec choice and the upscale
    // note, so automatic mode shows what it chose.
    const ExportSettings::Resolved resolved = action_.resolvedExport();
    const bool sourceIsHDR = editor_.source() && editor_.source()->isHDR;
    const bool manual = settings.mode == ExportSettings::Mode::manual;

    p.summary->setText(ExportSummary::settingsSummary(settings, resolved));
    // The title and the summary wrap apart, never within: the row is at
    // least as wide as the wider of the two.
    QWidget* titles = p.summary->parentWidget();
    int widest = 0;
    // Only direct child labels count: the title and the summary. With a 110-pixel title and a
    // 180-pixel summary, the minimum width is 180.
    for (QLabel* text : titles->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) widest = std::max(widest, text->sizeHint().width());
    titles->setMinimumWidth(widest);
    p.autoMode->setChecked(!manual);
    p.manualMode->setChecked(manual);
    // In audio-only mode the video settings do not apply, so both mode segments are disabled.
    p.autoMode->setEnabled(!settings.audioOnly);
    p.manualMode->setEnabled(!settings.audioOnly);
    p.audioOnly->refresh();
    p.hdr->refresh();
    // HDR can be switched only for an HDR source and only when exporting video.
    p.hdr->setEnabled(sourceIsHDR && !settings.audioOnly);
    p.standardRangeNote->setVisible(!settings.audioOnly && !sourceIsHDR);
    p.automaticNote->setVisible(!settings.audioOnly && !manual);
    p.automaticNote->setText(ExportSummary::automaticNote(resolved));
    p.manualBlock->setVisible(!settings.audioOnly && manual);
    p.resolution->refresh();
    p.frameRate->refresh();
    p.bitrate->refresh();
    // The codec checks follow the resolved codec, not the stored one.
    p.h264->setChecked(resolved.codec == VideoCodec::h264);
    p.hevc->setChecked(resolved.codec == VideoCodec::hevc);
    // When the resolved export is HDR, both codec segments are disabled, so the codec cannot be
    // changed.
    p.h264->setEnabled(!resolved.hdr);
    p.hevc->setEnabled(!resolved.hdr);
    p.upscaleNote->setVisible(ExportSummary::upscales(resolved, editor_.source()));
    p.estimatedSize->setFullText(QString::fromStdString(ExportSettings::formatBytes(action_.estimatedExportBytes())));
}

void ExportView::refreshAction()
{
    auto& p = *parts_;
    // A value is present while an export is running; it hides the Export button and shows the
    // progress block.
    const auto progress = action_.exportProgress();
    p.exportButton->setVisible(!progress);
    p.exportButton->setText(action_.exportSettings().audioOnly ? QStringLiteral("Export Audio") : QStringLiteral("Export"));
    // Until the video is read there is nothing to export: the button looks
    // so and says why.
    const bool ready = action_.canStartExport();
    p.exportButton->setEnabled(ready);
    p.exportButton->setToolTip(ready ? QStringLiteral("Export (Ctrl+Return)") : QStringLiteral("Export is available once the video is read"));
    p.progressBlock->setVisible(progress.has_value());
    // An export waiting for the audio cleanup shows the cleanup's progress.
    if (const auto cleanup = action_.cleanupProgress()) {
        // The fraction is clamped and scaled: 0.4567 sets the bar to 456 (the cast truncates
        // 456.7), and the text shows 45%.
        p.progress->setValue(static_cast<int>(std::clamp(*cleanup, 0.0, 1.0) * 1000));
        p.progressText->setText(QStringLiteral("Cleaning up audio… %1%").arg(static_cast<long long>(std::trunc(*cleanup * 100))));
    } else if (progress) {
        p.progress->setValue(static_cast<int>(std::clamp(*progress, 0.0, 1.0) * 1000));
        p.progressText->setText(QStringLiteral("Rendering on-device… %1%").arg(static_cast<long long>(std::trunc(*progress * 100))));
    }
    const auto url = action_.lastExportURL();
    p.fileRow->setVisible(url.has_value());
    // Only the file name is shown, shortened in its middle.
    if (url) p.fileName->setFullText(QString::fromStdString(url->filename().string()));
    // The export's own failure, else what another editor action reported
    // here, else the clips the file will be without.
    std::optional<QString> error = action_.exportError();
    // The export's own error takes precedence; the editor's export error and then the unreadable
    // clips notice fill in only when nothing came before.
    if (!error && editor_.exportError()) error = QString::fromStdString(*editor_.exportError());
    if (!error && editor_.unreadableClipsNotice()) error = QString::fromStdString(*editor_.unreadableClipsNotice());
    p.error->setVisible(error.has_value());
    // value_or clears the text when there is no error, so no old message is left behind the hidden
    // label.
    p.error->setText(error.value_or(QString()));
}

void ExportView::refreshIncluded()
{
    auto& p = *parts_;
    // These are the same rows as at build time, now with the plan's output length and the saved
    // seconds.
    const auto rows = ExportSummary::included(editor_.project(), editor_.plan().outputLength(), editor_.savedSeconds());
    // Values are matched to the labels by index, up to the shorter of the two lists, so a changed
    // row count cannot go out of range.
    for (std::size_t i = 0; i < rows.size() && i < p.includedValues.size(); ++i) p.includedValues[i]->setFullText(rows[i].second);
    p.alsoSRT->refresh();
    p.alsoThumbnail->refresh();
    // The switch is enabled only when frames exist and the export is not audio only.
    p.alsoThumbnail->setEnabled(thumbnailsAvailable_ && !action_.exportSettings().audioOnly);
    // Finding frames would not help an audio file, which gets no thumbnail.
    p.thumbnailNote->setVisible(!thumbnailsAvailable_ && !action_.exportSettings().audioOnly);
}

}  // namespace vt::ui
