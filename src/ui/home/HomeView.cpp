/*
 * Builds the home screen: a top bar with search, AI status and a New Project button, then a
 * centred column with a note on unreadable projects, a welcome shown only while there are no
 * projects, a start row, and the projects section. rebuildProjects makes a grid card and a list
 * row for each project and keeps them hidden. refreshShown then filters and sorts them by the
 * query and sort value, and shows the matches in whichever layout is chosen. The sort and layout
 * choices are read from AppSettings on construction and written back on each change. Rename and
 * delete each go through one window-modal dialog, which holds its target project until it
 * finishes.
 */
#include "ui/home/HomeView.h"

#include "app/AppModel.h"
#include "app/AppSettings.h"
#include "captions/StyleLibrary.h"
#include "captions/presets/StylePresets.h"
#include "ui/home/AIStatusButton.h"
#include "ui/home/ContinueCard.h"
#include "ui/theme/FoldingRow.h"
#include "ui/theme/FileRevealer.h"
#include "ui/home/ScreenTitleBar.h"
#include "ui/home/ScrollingPage.h"
#include "ui/home/NewProjectCard.h"
#include "ui/home/PhonePreview.h"
#include "ui/home/ProjectCells.h"
#include "ui/home/ProjectGrid.h"
#include "ui/home/ProjectSort.h"
#include "ui/home/SearchBox.h"
#include "ui/home/UnreadableNote.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/PanelCard.h"
#include "ui/inspector/RowDivider.h"
#include "ui/theme/Theme.h"
#include "ui/theme/SegmentedLook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

namespace {

// The settings keys under which the chosen sort's raw value and the grid-or-list choice persist
// between runs.
constexpr std::string_view sortKey = "homeSort";
constexpr std::string_view showsListKey = "homeShowsList";

}  // namespace

// A null revealer is replaced by a SystemFileRevealer, so revealer_ is never null when the reveal
// action uses it.
HomeView::HomeView(AppModel& app, std::shared_ptr<FileRevealer> revealer, QWidget* parent)
    : QWidget(parent), app_(app), revealer_(revealer ? std::move(revealer) : std::make_shared<SystemFileRevealer>())
{
    setAcceptDrops(true);
    // With no saved sort, projects start sorted by the raw value "recent".
    sortRaw_ = AppSettings::string(sortKey).value_or("recent");
    showsList_ = AppSettings::boolean(showsListKey);

    auto* screen = new QVBoxLayout(this);
    screen->setContentsMargins(0, 0, 0, 0);
    screen->setSpacing(0);
    screen->addWidget(buildTopBar());

    // The page's margins sit outside the centred column, where the page's
    // scroll area can give some of them up rather than show a needless bar.
    QWidget* page = scrollingBody(*this, *screen);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(40, 20, 40, 40);
    auto* content = new QWidget(page);
    content->setMaximumWidth(1160);
    centre->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);

    // The note's callback tells the model the listed unreadable files were seen; its file list is
    // set below and again on each change.
    unreadable_ = new UnreadableNote([this] { app_.acknowledgeUnreadableProjects(); }, content);
    column->addWidget(unreadable_);

    welcome_ = new QWidget(content);
    auto* welcomeColumn = new QVBoxLayout(welcome_);
    welcomeColumn->setContentsMargins(0, 0, 0, 0);
    welcomeColumn->setSpacing(4);
    // Wrapped where the window is narrower than a line of them.
    welcomeColumn->addWidget(ui::kit::wrapLabel(tr("Welcome to Vellumtide"), 24, QFont::DemiBold, Theme::ink, welcome_));
    welcomeColumn->addWidget(ui::kit::wrapLabel(tr("Drop a video to get captions, hooks, B-roll and color, all made on this computer."),
                                                13.5, QFont::Normal, Theme::secondaryText, welcome_));
    column->addWidget(welcome_);

    // The preview or the project to continue goes below the card where the
    // window cannot hold both side by side.
    auto* startRow = new QWidget(content);
    auto* startLayout = new FoldingRow(startRow);
    startLayout->setContentsMargins(0, 0, 0, 0);
    startLayout->setSpacing(20);
    // The card takes all spare width (stretch 1) while the host of the second item stays 300 wide;
    // rebuildStartRow fills that host through startRow_.
    card_ = new NewProjectCard(app, startRow);
    startLayout->addWidget(card_, 1, Qt::AlignTop);
    auto* secondHost = new QWidget(startRow);
    secondHost->setFixedWidth(300);
    startRow_ = new QVBoxLayout(secondHost);
    startRow_->setContentsMargins(0, 0, 0, 0);
    startLayout->addWidget(secondHost, 0, Qt::AlignTop);
    column->addWidget(startRow);

    section_ = buildSection();
    section_->setParent(content);
    column->addWidget(section_);
    column->addStretch(1);

    // A change to the projects rebuilds both the cells and the start row, since the project to
    // continue is the first one in the model's order.
    connect(&app, &AppModel::projectsChanged, this, [this] {
        rebuildProjects();
        rebuildStartRow();
    });
    connect(&app, &AppModel::startStyleIDChanged, this, &HomeView::rebuildStartRow);
    connect(&app, &AppModel::unreadableProjectsChanged, this, [this] { unreadable_->setFiles(app_.unreadableProjects()); });
    // The first fill repeats what the signal handlers do, as no signal fires for the state already
    // present at construction.
    unreadable_->setFiles(app_.unreadableProjects());
    rebuildProjects();
    rebuildStartRow();
}

HomeView::~HomeView() = default;

QWidget* HomeView::buildTopBar()
{
    auto* trailing = new QWidget(this);
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    search_ = new SearchBox(trailing);
    search_->setFixedWidth(220);
    // Each edit of the search text goes through setQuery, which filters the shown projects.
    connect(search_, &SearchBox::textChanged, this, &HomeView::setQuery);
    row->addWidget(search_);
    ai_ = new AIStatusButton(HookGenerator::aiStatus(), trailing);
    row->addWidget(ai_);
    newProject_ = new QPushButton(QStringLiteral("+  ") + tr("New Project"), trailing);
    newProject_->setFixedHeight(24);
    newProject_->setCursor(Qt::PointingHandCursor);
    newProject_->setToolTip(tr("Open a video to caption (Ctrl+O)"));
    Appearances::setStyleSheet(newProject_, [] {
        return QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 7px; padding: 0 10px; "
                              "font-weight: 600; } QPushButton:pressed { background: %3; }")
            .arg(QColor(Theme::onAccent).name(), QColor(Theme::accentFill).name(), QColor(Theme::accentFill).darker(130).name());
    });
    connect(newProject_, &QPushButton::clicked, this, [this] { app_.openPanel(); });
    row->addWidget(newProject_);
    return screenTitleBar(trailing, this);
}

QWidget* HomeView::buildSection()
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(ui::kit::label(tr("Projects"), 17, QFont::DemiBold, Theme::ink, section));
    count_ = ui::kit::label(QString(), 12, QFont::DemiBold, Theme::secondaryText, section);
    count_->setContentsMargins(7, 2, 7, 2);
    Appearances::setStyleSheet(count_, [] {
        return QStringLiteral("QLabel { background: %1; border-radius: 9px; }").arg(QColor(Theme::muted).name(QColor::HexArgb));
    });
    header->addWidget(count_);
    header->addStretch(1);
    sortMenu_ = new QComboBox(section);
    sortMenu_->setAccessibleName(tr("Sort"));
    sortMenu_->setToolTip(tr("Sort projects"));
    for (ProjectSort sort : ProjectSorts::all)
        sortMenu_->addItem(ProjectSorts::title(sort), QString::fromUtf8(ProjectSorts::rawValue(sort).data()));
    sortMenu_->setCurrentIndex(int(ProjectSorts::fromRaw(sortRaw_)));
    // activated fires only on a user's choice, so setSort's own setCurrentIndex does not call back
    // here.
    connect(sortMenu_, &QComboBox::activated, this, [this](int index) { setSort(sortMenu_->itemData(index).toString().toStdString()); });
    header->addWidget(sortMenu_);
    layoutGroup_ = new QButtonGroup(section);
    auto* toggle = new QHBoxLayout;
    toggle->setSpacing(0);
    const QString glyphs[2] = {QStringLiteral("\u25A6"), QStringLiteral("\u2630")};
    const QString names[2] = {tr("Grid"), tr("List")};
    // Button id 0 is the grid and id 1 the list; layoutButton, setShowsList and the idClicked
    // handler all rely on that numbering.
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(glyphs[i], section);
        button->setCheckable(true);
        button->setAccessibleName(names[i]);
        button->setToolTip(tr("Show projects as a grid or a list"));
        button->setMinimumSize(30, 22);  // taller where large text needs it
        layoutGroup_->addButton(button, i);
        toggle->addWidget(button);
    }
    SegmentedLook::apply(*layoutGroup_, 0);
    layoutGroup_->button(showsList_ ? 1 : 0)->setChecked(true);
    connect(layoutGroup_, &QButtonGroup::idClicked, this, [this](int id) { setShowsList(id == 1); });
    header->addLayout(toggle);
    column->addLayout(header);

    noMatch_ = ui::kit::label(QString(), 13, QFont::Normal, Theme::secondaryText, section);
    noMatch_->setAlignment(Qt::AlignCenter);
    noMatch_->setContentsMargins(0, 30, 0, 30);
    column->addWidget(noMatch_);
    // The no-match label, the grid and the list card share the section; refreshShown keeps exactly
    // one of them visible.
    grid_ = new ProjectGrid(section);
    column->addWidget(grid_);
    list_ = new ui::PanelCard(12, section);
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);
    column->addWidget(list_);
    return section;
}

QDialog* HomeView::renameDialog() const { return renameDialog_.data(); }

QMessageBox* HomeView::deleteDialog() const { return deleteDialog_.data(); }

// Returns the toggle's list button for true and its grid button for false.
QPushButton* HomeView::layoutButton(bool list) const { return qobject_cast<QPushButton*>(layoutGroup_->button(list ? 1 : 0)); }

ProjectActions HomeView::actions(const Project& project)
{
    // The callbacks may outlive the view: each checks the QPointer, so a call after the view is
    // gone does nothing. Each one captures its own copy of project.
    QPointer<HomeView> self(this);
    ProjectActions actions;
    actions.rename = [self, project] {
        if (self) self->openRename(project);
    };
    actions.duplicate = [self, project] {
        if (self) self->app_.duplicate(project);
    };
    actions.reveal = [self, project] {
        if (!self) return;
        std::vector<std::filesystem::path> files;
        // The path of every clip of the project is gathered, so the file manager is asked to show
        // all of its videos.
        for (const VideoClip& clip : project.videoClips()) files.emplace_back(clip.path);
        showInFileManager(*self->revealer_, files, self, QStringLiteral("video"));
    };
    actions.remove = [self, project] {
        if (self) self->openDelete(project);
    };
    return actions;
}

void HomeView::rebuildProjects()
{
    // Old cells are freed on a later pass of the event loop rather than at once, which keeps a
    // cell whose own action led here alive until that call returns.
    for (ProjectCard* card : std::as_const(cards_)) card->deleteLater();
    for (ProjectRow* row : std::as_const(rows_)) row->deleteLater();
    cards_.clear();
    rows_.clear();
    for (const Project& project : app_.projects()) {
        // Cells are keyed by the text of the project id; refreshShown looks them up by the same
        // key.
        const QString key = QString::fromStdString(project.id.text());
        QPointer<HomeView> self(this);
        auto open = [self, project] {
            if (self) self->app_.open(project);
        };
        // A card and a row are both made, hidden, for each project, so switching layout shows
        // existing cells instead of building new ones.
        auto* card = new ProjectCard(project, actions(project), open, grid_);
        card->hide();
        cards_.insert(key, card);
        auto* row = new ProjectRow(project, actions(project), open, list_);
        row->hide();
        rows_.insert(key, row);
    }
    // With no projects the welcome replaces the section, and the search box hides, as there is
    // nothing to search.
    const bool any = !app_.projects().empty();
    welcome_->setVisible(!any);
    section_->setVisible(any);
    search_->setVisible(any);
    refreshShown();
}

void HomeView::rebuildStartRow()
{
    // The previous second item is deleted later and the pointers to its parts are reset, so
    // continue_ and preview_ only name the item built here.
    if (startSecond_) startSecond_->deleteLater();
    continue_ = nullptr;
    preview_ = nullptr;
    if (!app_.projects().empty()) {
        const Project first = app_.projects().front();
        QPointer<HomeView> self(this);
        continue_ = new ContinueCard(first, [self, first] {
            if (self) self->app_.open(first);
        });
        startSecond_ = continue_;
    } else {
        // With no projects a phone preview of the start style shows instead: 300 wide, less 50 of
        // margin on each side, leaves room for the 200-wide preview.
        auto* frame = new QWidget;
        frame->setFixedSize(300, 400);
        auto* centre = new QHBoxLayout(frame);
        centre->setContentsMargins(50, 0, 50, 0);
        preview_ = new PhonePreview(frame);
        preview_->setFixedSize(200, 400);
        // An unknown start style id falls back to the first core preset.
        const auto look = StyleLibrary::shared().style(app_.startStyleID()).value_or(StylePresets::core().front());
        preview_->setStyle(look);
        centre->addWidget(preview_);
        startSecond_ = frame;
    }
    startRow_->addWidget(startSecond_);
}

void HomeView::refreshShown()
{
    // shown_ keeps the matches in sort order; the count badge shows how many match, not how many
    // projects exist.
    shown_ = shownProjects(app_.projects(), query_, sortRaw_);
    count_->setText(QString::number(shown_.size()));
    const bool none = shown_.empty();
    noMatch_->setVisible(none);
    // The text quotes the query, e.g. No projects match “cat”.
    if (none) noMatch_->setText(tr("No projects match \u201C%1\u201D.").arg(query_));
    grid_->setVisible(!none && !showsList_);
    list_->setVisible(!none && showsList_);
    if (none) return;
    if (!showsList_) {
        std::vector<QWidget*> cells;
        // The grid is handed the cards in shown_ order; the rows are left alone while the list is
        // hidden.
        for (const Project& p : shown_) cells.push_back(cards_.value(QString::fromStdString(p.id.text())));
        grid_->setShown(std::move(cells));
        return;
    }
    // Rows in order, a divider before each but the first.
    while (QLayoutItem* item = listColumn_->takeAt(0)) {
        // Every item is taken out. Old dividers are deleted, while rows are only hidden, since
        // rows_ keeps them for reuse; rows that no longer match stay hidden.
        if (item->widget() && qobject_cast<ui::RowDivider*>(item->widget())) item->widget()->deleteLater();
        else if (item->widget()) item->widget()->hide();
        delete item;
    }
    bool first = true;
    for (const Project& p : shown_) {
        // With three matches this gives row, divider, row, divider, row.
        if (!first) listColumn_->addWidget(new ui::RowDivider(list_));
        first = false;
        ProjectRow* row = rows_.value(QString::fromStdString(p.id.text()));
        listColumn_->addWidget(row);
        row->show();
    }
}

void HomeView::setQuery(const QString& query)
{
    query_ = query;
    // The text is written back only when it differs, so a call from the box's own textChanged does
    // not set the box's text again.
    if (search_->text() != query) search_->setText(query);
    refreshShown();
}

void HomeView::setSort(const std::string& raw)
{
    sortRaw_ = raw;
    // The sort is saved on each change and the menu is set to match, which covers calls that did
    // not come from the menu.
    AppSettings::set(sortKey, QString::fromStdString(raw));
    sortMenu_->setCurrentIndex(int(ProjectSorts::fromRaw(raw)));
    refreshShown();
}

void HomeView::setShowsList(bool list)
{
    showsList_ = list;
    AppSettings::set(showsListKey, list);
    // The checked button is set here too, so a call from code and a click leave the toggle the
    // same way.
    layoutGroup_->button(list ? 1 : 0)->setChecked(true);
    refreshShown();
}

void HomeView::setDropTargeted(bool targeted)
{
    dropTargeted_ = targeted;
    // The drop highlight is drawn on the new-project card.
    card_->setDropTargeted(targeted);
}

void HomeView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without URLs is not accepted, so no drop follows and the highlight stays off.
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    setDropTargeted(true);
}

void HomeView::dragLeaveEvent(QDragLeaveEvent*) { setDropTargeted(false); }

void HomeView::dropEvent(QDropEvent* event)
{
    // The highlight is cleared first, so a drop with no URLs also leaves it off.
    setDropTargeted(false);
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) return;
    event->acceptProposedAction();
    // Only the first dropped URL is imported; any others are ignored.
    app_.importVideo(urls.front().toLocalFile().toStdString());
}

void HomeView::openRename(const Project& project)
{
    // newName_ starts at the current name and follows each edit, so the finished handler reads the
    // last text without touching the field.
    newName_ = QString::fromStdString(project.name);
    renaming_ = project;
    if (renameDialog_) renameDialog_->close();
    auto* dialog = new QDialog(this);
    // The dialog deletes itself on close, after which renameDialog() returns null.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Rename Project"));
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(ui::kit::label(tr("Rename Project"), 13, QFont::DemiBold, Theme::ink, dialog));
    renameField_ = new QLineEdit(newName_, dialog);
    renameField_->setPlaceholderText(tr("Name"));
    // The field's own size hint holds 17 'x'; a name may well run to 60.
    const int x = renameField_->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    // Example: with an 'x' 7 wide, 43 more x widths add 301 to the width of the field's hint.
    renameField_->setMinimumWidth(renameField_->sizeHint().width() + (60 - 17) * x);
    connect(renameField_, &QLineEdit::textChanged, this, [this](const QString& text) { newName_ = text; });
    column->addWidget(renameField_);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* rename = buttons->addButton(tr("Rename"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // Rename is the default button, so Return in the field accepts.
    rename->setDefault(true);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(dialog, &QDialog::finished, this, [this](int result) {
        // The target is taken out with std::exchange, so it is used at most once and is cleared
        // whether or not the dialog was accepted.
        const auto target = std::exchange(renaming_, std::nullopt);
        renameField_ = nullptr;
        // Only an accepted dialog with a target renames; a rejected or closed one changes nothing.
        if (result == QDialog::Accepted && target) app_.rename(*target, newName_.toStdString());
    });
    renameDialog_ = dialog;
    // open() shows the dialog window-modal and returns at once; the result arrives through
    // finished.
    dialog->open();
}

void HomeView::openDelete(const Project& project)
{
    deleting_ = project;
    if (deleteDialog_) deleteDialog_->close();
    // The question serves as both the window title and the main text; the informative text says
    // the video files are kept.
    auto* dialog = new QMessageBox(QMessageBox::Warning, tr("Delete \u201C%1\u201D?").arg(QString::fromStdString(project.name)),
                                   tr("Delete \u201C%1\u201D?").arg(QString::fromStdString(project.name)), QMessageBox::NoButton, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setInformativeText(tr("The project and its edits are deleted. Your video files stay where they are."));
    QPushButton* remove = dialog->addButton(tr("Delete"), QMessageBox::DestructiveRole);
    QPushButton* cancel = dialog->addButton(tr("Cancel"), QMessageBox::RejectRole);
    // Cancel is the default, so Return alone never deletes.
    dialog->setDefaultButton(cancel);
    connect(dialog, &QMessageBox::finished, this, [this, dialog, remove] {
        const auto target = std::exchange(deleting_, std::nullopt);
        // Deletion needs the Delete button to be the one clicked; Escape, Cancel or closing the
        // window leaves the project in place.
        if (dialog->clickedButton() == remove && target) app_.remove(*target);
    });
    deleteDialog_ = dialog;
    dialog->open();
}

}  // namespace vt
