// What the inspector's panels keep whole and in view on the window, at the
// usual text size and, run again by ctest, with text half again as large.
#include "ShellScreens.h"
#include "TextFit.h"

#include "export/ExportAction.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/StyleBrowserView.h"
#include "ui/inspector/StyleCard.h"
#include "ui/inspector/StyleGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>

namespace vt {
namespace {

using test::Shell;

// `widget`'s rectangle in global coordinates, and the part of it that no
// widget it sits in cuts off.
std::pair<QRect, QRect> globalAndSeen(QWidget& widget)
{
    const QRect global(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    QRect seen = global;
    for (QWidget* up = widget.parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget())
        seen &= QRect(up->mapToGlobal(QPoint(0, 0)), up->size());
    return {global, seen};
}

QScrollArea* scrollAround(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) return area;
    return nullptr;
}

// The summary beside "Export Settings" is drawn whole on one line, clear of
// the Auto and Manual choice, whatever the settings it names.
TEST(PanelRoom, TheExportSummaryStaysWholeOnOneLine)
{
    Shell shell;
    test::openTalk(shell, 4, InspectorTab::exportTab);
    auto* view = shell.window.findChild<ui::ExportView*>();
    ASSERT_TRUE(view);
    QLabel& summary = *view->parts().summary;
    ExportAction& action = *shell.app.exportAction();
    const auto audioOnly = [&](bool on) {
        ExportSettings s = action.exportSettings();
        s.audioOnly = on;
        action.setExportSettings(s);
    };
    struct Case {
        const char* name;
        std::function<void()> choose;
        const char* summary;  // none: the source's own, as matched
    };
    const Case cases[] = {
        {"automatic", [&] { action.setExportMode(ExportSettings::Mode::automatic); }, nullptr},
        {"720p at 30", [&] {
             action.setExportMode(ExportSettings::Mode::manual);
             action.setManualExport(1, 2, std::nullopt);
         }, "720p / 30fps"},
        {"2.7K at 60", [&] { action.setManualExport(3, 4, std::nullopt); }, "2.7K / 60fps"},
        {"audio only", [&] { audioOnly(true); }, "Audio · AAC"},
    };
    for (const auto& [name, choose, expected] : cases) {
        choose();
        test::settle();
        const QString text = summary.text();
        if (expected) {
            EXPECT_EQ(text.toStdString(), expected) << name;
        }
        ASSERT_FALSE(text.isEmpty()) << name;
        QRectF ink;
        QString drawn;
        for (const test::DrawnText& t : test::drawnTexts(shell.window))
            if (t.widget == &summary) {
                ink |= t.ink;
                drawn += t.text;
            }
        EXPECT_EQ(drawn.simplified().toStdString(), text.toStdString()) << name;
        EXPECT_LT(ink.height(), 1.5 * summary.fontMetrics().lineSpacing())
            << name << ": \"" << text.toStdString() << "\" takes " << ink.height() << " high";
        const auto [global, seen] = globalAndSeen(summary);
        EXPECT_EQ(global, seen) << name << ": the summary is cut";
        EXPECT_GE(summary.width(), summary.fontMetrics().horizontalAdvance(text)) << name;
        for (const char* mode : {"Auto", "Manual"}) {
            QAbstractButton* b = test::shownButton(shell.window, mode);
            ASSERT_TRUE(b) << mode;
            EXPECT_FALSE(globalAndSeen(*b).first.intersects(global)) << name << ": the summary runs under " << mode;
        }
    }
    audioOnly(false);
    action.setManualExport(1, 2, std::nullopt);
    test::settle();
    test::shoot("export-summary");
}

// The looks keep two full rows of cards in view, however much room the
// category chips and the rows above them take; no chip is shown cut across,
// most show at once, and each can be scrolled into view whole. Checked on the window as it opens and filling
// the screen.
TEST(PanelRoom, TheStylesPanelKeepsTwoRowsOfLooksInView)
{
    Shell shell;
    test::openTalk(shell, 4, InspectorTab::styles);
    auto* browser = shell.window.findChild<ui::StyleBrowserView*>();
    ASSERT_TRUE(browser);
    ui::StyleGrid* grid = browser->parts().grid;
    QScrollArea* looks = scrollAround(grid);
    ASSERT_TRUE(looks);
    const auto pills = browser->pills();
    ASSERT_FALSE(pills.empty());
    const QSize screen = shell.window.screen()->availableGeometry().size();
    for (const QSize size : {shell.window.size(), screen}) {
        shell.window.resize(size);
        ASSERT_TRUE(test::waitFor([&] { return shell.window.size() == size; }));
        test::settle();
        const std::string where = std::to_string(size.width()) + "x" + std::to_string(size.height());
        const int twoRows = 2 * grid->metrics().columns;
        ASSERT_GE(grid->styles().size(), std::size_t(twoRows)) << where;
        for (int i = 0; i < twoRows; ++i) {
            const auto card = grid->cards().find(std::size_t(i));
            ASSERT_NE(card, grid->cards().end()) << where << ": card " << i;
            const auto [global, seen] = globalAndSeen(*card->second);
            EXPECT_EQ(global, seen) << where << ": card " << i << " (" << card->second->style().name << ") shows "
                                    << seen.height() << " of its " << global.height() << " high, in a view "
                                    << looks->viewport()->height() << " high";
        }
        for (QPushButton* pill : pills) {
            const auto [global, seen] = globalAndSeen(*pill);
            EXPECT_TRUE(seen.isEmpty() || seen == global) << where << ": \"" << pill->text().toStdString() << "\" is cut across";
        }
        // Most categories show at once, and the rest are a shown scroll bar away.
        const auto inView = std::count_if(pills.begin(), pills.end(), [](QPushButton* pill) {
            const auto [global, seen] = globalAndSeen(*pill);
            return global == seen;
        });
        EXPECT_GE(2 * inView, std::ssize(pills)) << where << ": " << inView << " of " << pills.size() << " categories in view";
        if (inView < std::ssize(pills)) {
            QScrollArea* area = scrollAround(pills.front());
            EXPECT_TRUE(area && area->verticalScrollBar()->isVisible()) << where << ": the hidden categories have no scroll bar";
        }
        for (QPushButton* pill : pills) {
            if (QScrollArea* area = scrollAround(pill)) area->ensureWidgetVisible(pill, 0, 0);
            test::settle();
            const auto [global, seen] = globalAndSeen(*pill);
            EXPECT_EQ(global, seen) << where << ": \"" << pill->text().toStdString() << "\" cannot be brought into view";
        }
        if (QScrollArea* area = scrollAround(pills.front())) area->ensureWidgetVisible(pills.front(), 0, 0);
    }
    test::shoot("styles");
}

}  // namespace
}  // namespace vt
