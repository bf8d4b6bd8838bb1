// Every highlight as the window draws it, line by line across its fill, in
// the light and the dark look: a list's highlighted rows (the home page's
// choosers' lit rows, the save panel's selected file) and the accent
// buttons under the pointer carry their text as small text must. The style
// shades a selected row from its top to its bottom, and a fill can ease with
// the pointer, so one colour read from the middle would not do.
#include "DrawnColours.h"
#include "ShellScreens.h"

#include "ui/home/FormChooser.h"
#include "ui/inspector/ExportView.h"
#include "ui/theme/PrimaryActionButton.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace vt {
namespace {

using test::Shell;

// The contrast small text needs to read.
constexpr double kSmallText = 4.5;

const char* const kLooks[] = {"light", "dark"};

// Line `y` of `fills` is the smoothed edge of a fill on `ground`: a blend
// of the ground on one side of it and the fill on the other. Scaled by a
// half, a fill's edge falls across a pixel line; no text is drawn there.
bool smoothedEdge(const std::vector<QRgb>& fills, std::size_t y, QRgb ground)
{
    if (y == 0 || y + 1 >= fills.size()) return false;
    const auto between = [&](QRgb outer, QRgb inner) {
        return test::distance(outer, ground) < 8 &&
               test::distance(outer, fills[y]) + test::distance(fills[y], inner) < test::distance(outer, inner) + 4;
    };
    return between(fills[y - 1], fills[y + 1]) || between(fills[y + 1], fills[y - 1]);
}

// `text` reads on every line of the fill in `area` of `widget`, but on
// lines of the plain `ground` (a list's rows that are not highlighted) and
// the fill's smoothed edges on it. A highlighted row is filled on most of
// its lines: one left plain does not pass for one that reads.
void expectEveryLineCarries(QWidget& widget, QRect area, QColor text, std::optional<QColor> ground, const std::string& where)
{
    const std::vector<QRgb> fills = test::rowFills(widget, area);
    ASSERT_FALSE(fills.empty()) << where << ": nothing drawn";
    std::size_t filled = 0;
    for (std::size_t y = 0; y < fills.size(); ++y) {
        if (ground && (test::distance(fills[y], ground->rgb()) < 8 || smoothedEdge(fills, y, ground->rgb()))) continue;
        ++filled;
        EXPECT_GE(test::contrast(fills[y], text.rgb()), kSmallText)
            << where << ", line " << y << ": " << text.name().toStdString() << " on " << QColor(fills[y]).name().toStdString();
    }
    EXPECT_GE(2 * filled, fills.size()) << where << ": filled on " << filled << " of its " << fills.size() << " lines";
}

// A row of `view`, whole across its columns, in its viewport's coordinates.
QRect rowArea(QAbstractItemView& view, const QModelIndex& index)
{
    QRect row = view.visualRect(index);
    for (int column = 0; column < view.model()->columnCount(index.parent()); ++column)
        row |= view.visualRect(index.siblingAtColumn(column));
    return row & view.viewport()->rect();
}

// `row` of `view` carries its text on its fill in both looks, followed
// through any sorting the view's model does meanwhile.
void expectRowCarries(QAbstractItemView& view, const QPersistentModelIndex& row, const std::string& where)
{
    for (const char* look : kLooks) {
        Appearances::apply(look);
        test::settle();
        // A view lays its rows out again after a change of look.
        ASSERT_TRUE(test::waitFor([&] { return !rowArea(view, row).isEmpty(); })) << where << ": not shown";
        const QPalette& palette = view.viewport()->palette();
        expectEveryLineCarries(*view.viewport(), rowArea(view, row), palette.color(QPalette::HighlightedText),
                               palette.color(QPalette::Base), where + ", " + look);
    }
}

// `selected` selected with the pointer off the rows, then the pointer over
// `hovered` when the list lights the row under it: both rows read. A
// pointer coming onto a chooser's list takes its light along, so the
// selected row is read before.
void expectRowsRead(QAbstractItemView& view, const QPersistentModelIndex& selected, const QPersistentModelIndex& hovered,
                    const std::string& where)
{
    view.setFocus();
    QTest::mouseMove(&view, QPoint(-8, -8));
    ASSERT_TRUE(test::waitFor([&] { return !view.viewport()->underMouse(); })) << where << ": the pointer stayed on the rows";
    test::settle();
    view.selectionModel()->setCurrentIndex(selected, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    expectRowCarries(view, selected, where + ", selected row");
    if (!hovered.isValid()) return;
    QTest::mouseMove(view.viewport(), view.visualRect(hovered).center());
    ASSERT_TRUE(test::waitFor([&] { return view.viewport()->underMouse(); })) << where << ": the pointer did not reach the rows";
    test::settle();
    expectRowCarries(view, hovered, where + ", row under the pointer");
}

// The pointer over `button`, and its hover eased all the way in.
void hover(QWidget& button, const std::function<bool()>& easedIn)
{
    QTest::mouseMove(&button, button.rect().center() - QPoint(4, 0));
    QTest::mouseMove(&button, button.rect().center());
    ASSERT_TRUE(test::waitFor(easedIn)) << "the hover did not ease in";
}

void expectHoveredReads(QWidget& button, const std::function<bool()>& easedIn, const char* shot, const std::string& where)
{
    for (const char* look : kLooks) {
        Appearances::apply(look);
        hover(button, easedIn);
        test::settle();
        expectEveryLineCarries(button, button.rect(), Theme::onAccent, std::nullopt, where + " under the pointer, " + look);
        test::shootAs(shot, look);
    }
}

// The home page's primary button and its choosers' lists, each with its
// first row lit (the list's current row, which the keys and the pointer
// move), then the pointer over another.
TEST(HighlightFills, HomePageReadsUnderThePointerAndWhereSelected)
{
    Shell shell;
    ASSERT_TRUE(test::showHome(shell));
    shell.window.activateWindow();
    PrimaryActionButton* choose = nullptr;
    for (auto* b : shell.window.findChildren<PrimaryActionButton*>())
        if (b->isVisible()) choose = b;
    ASSERT_TRUE(choose) << "no primary button on the home page";
    expectHoveredReads(*choose, [&] { return choose->hoverAmount() == 1.0; }, "primary-hovered", "the primary button");
    QTest::mouseMove(&shell.window, QPoint(2, 2));

    const auto choosers = shell.window.findChildren<FormChooser*>();
    ASSERT_FALSE(choosers.isEmpty());
    for (FormChooser* chooser : choosers) {
        chooser->toggle();
        auto* list = chooser->findChild<QListWidget*>();
        ASSERT_TRUE(list && test::waitFor([&] { return list->isVisible(); })) << chooser->currentName().toStdString();
        ASSERT_GE(list->count(), 1);
        expectRowsRead(*list, list->model()->index(0, 0), list->model()->index(1, 0),
                       "the " + chooser->accessibleName().toStdString() + " list");
        if (chooser == choosers.front()) test::shootAs("chooser-open", "dark");
        chooser->toggle();
    }
    Appearances::apply("system");
}

// The editor's Export button under the pointer.
TEST(HighlightFills, TheEditorsExportButtonReadsUnderThePointer)
{
    Shell shell;
    test::openTalk(shell, 2);
    shell.window.activateWindow();
    QAbstractButton* exportButton = test::shownButton(shell.window, "Export");
    ASSERT_TRUE(exportButton);
    expectHoveredReads(*exportButton, [&] { return exportButton->underMouse(); }, "export-hovered", "the Export button");
    Appearances::apply("system");
}

// A file clicked in the list of a folder of several. The panel's list
// lights no row under the pointer: only the selected one is filled.
TEST(HighlightFills, TheSavePanelsSelectedFileReads)
{
    Shell shell;
    test::openTalk(shell, 2, InspectorTab::exportTab);
    const std::filesystem::path folder = shell.home.dir / "Subtitles";
    std::filesystem::create_directories(folder);
    for (const char* name : {"Talk-captioned.srt", "Interview.srt", "Notes.srt"}) std::ofstream(folder / name) << "1\n";
    auto* panel = shell.window.findChild<ui::ExportView*>();
    ASSERT_TRUE(panel);
    bool seen = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        look.stop();
        dialog->setDirectory(QString::fromStdString(folder.string()));
        QAbstractItemView* files = nullptr;
        for (const char* name : {"listView", "treeView"})
            if (auto* view = dialog->findChild<QAbstractItemView*>(QString::fromLatin1(name)); view && view->isVisible()) files = view;
        const auto fileRow = [&](int row) { return files->model()->index(row, 0, files->rootIndex()); };
        // Clicked as a user clicks it, once the panel has read the folder.
        const bool shown = files && test::waitFor([&] {
            return files->model()->rowCount(files->rootIndex()) == 3 && !rowArea(*files, fileRow(2)).isEmpty();
        });
        if (shown) {
            seen = true;
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(fileRow(1)).center());
            EXPECT_TRUE(files->selectionModel()->isRowSelected(1, files->rootIndex()));
            expectRowsRead(*files, fileRow(1), {}, "the save panel's files");
            for (const char* shot : kLooks) {
                Appearances::apply(shot);
                test::shootAs("save-panel-selected", shot);
            }
        }
        dialog->reject();
    });
    look.start(20);
    panel->saveText("srt");
    EXPECT_TRUE(seen) << "the panel showed no selected file";
    Appearances::apply("system");
}

}  // namespace
}  // namespace vt
