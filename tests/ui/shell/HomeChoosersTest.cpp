// The new-project card's choosers on the real window's home screen read
// and answer as the drop-down lists users know: the row under the pointer
// is lit, the arrow keys move the light from the search field, Return
// picks and Escape closes; the chosen row's name is in ink with only its
// checkmark in the accent, and no list scrolls sideways.
#include "DrawnColours.h"
#include "ShellScreens.h"
#include "TextFit.h"

#include "ui/home/FormChooser.h"
#include "ui/home/HomeView.h"
#include "ui/home/NewProjectCard.h"

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vt {
namespace {

using test::Shell;

struct Chooser {
    const char* name;
    std::function<FormChooser*(NewProjectCard&)> find;
    std::function<std::string(const AppModel&)> written;
};

// Both lists long enough for their search field.
const std::vector<Chooser>& choosers()
{
    static const std::vector<Chooser> all{
        {"Caption style", &NewProjectCard::styleChooser, &AppModel::startStyleID},
        {"Spoken language", &NewProjectCard::languageChooser, &AppModel::whisperLanguageID},
    };
    return all;
}

NewProjectCard& homeCard(Shell& shell)
{
    shell.app.setEngine(TranscriptionEngine::whisper);
    EXPECT_TRUE(test::showHome(shell));
    return *shell.root.homeView()->newProjectCard();
}

// Scrolls the page to `widget`, as a user scrolls to it on a short screen.
void bringIntoView(QWidget& widget)
{
    for (QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
        if (auto* page = qobject_cast<QScrollArea*>(up)) page->ensureWidgetVisible(&widget);
}

// Opens the list and checks it lies whole on the screen, touching its
// button from below or, where the screen ends first, from above.
void open(FormChooser& chooser)
{
    bringIntoView(chooser);
    chooser.click();
    ASSERT_TRUE(test::waitFor([&] { return chooser.popup()->isVisible(); }));
    test::settle();
    const QRect list = chooser.popup()->frameGeometry();
    const QRect button(chooser.mapToGlobal(QPoint()), chooser.size());
    EXPECT_TRUE(chooser.screen()->availableGeometry().contains(list)) << "list " << list.top() << ".." << list.bottom();
    EXPECT_TRUE(list.top() > button.bottom() ? list.top() - button.bottom() <= 10 : button.top() - list.bottom() <= 10)
        << "list " << list.top() << ".." << list.bottom() << ", button " << button.top() << ".." << button.bottom();
}

int chosenRow(const FormChooser& chooser)
{
    for (int i = 0; i < chooser.list()->count(); ++i)
        if (chooser.list()->item(i)->data(Qt::UserRole).toString().toStdString() == chooser.selection()) return i;
    return -1;
}

QRect rowRect(const FormChooser& chooser, int row) { return chooser.list()->visualItemRect(chooser.list()->item(row)); }

// A lit row has the app's highlight fill, its text readable on it.
void expectLit(FormChooser& chooser, int row, bool lit)
{
    const test::DrawnColours drawn = test::drawnColours(*chooser.list()->viewport(), rowRect(chooser, row).adjusted(6, 3, -6, -3));
    if (lit) {
        EXPECT_LT(test::distance(drawn.fill, QColor(Theme::accentFill).rgb()), 8) << "row " << row << " is not lit";
        EXPECT_GE(test::contrast(drawn.fill, drawn.ink), 4.5) << "row " << row;
    } else {
        EXPECT_GT(test::distance(drawn.fill, QColor(Theme::accentFill).rgb()), 60) << "row " << row << " is lit";
    }
}

TEST(HomeChoosers, TheRowUnderThePointerIsLitAndTheChosenNameIsInInk)
{
    Shell shell;
    NewProjectCard& card = homeCard(shell);
    for (const Chooser& c : choosers()) {
        SCOPED_TRACE(c.name);
        FormChooser& chooser = *c.find(card);
        open(chooser);
        QListWidget& list = *chooser.list();
        // Names fit beside the up-and-down scroll bar: nothing to scroll sideways.
        EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
        int widest = 0;
        for (int i = 0; i < list.count(); ++i) widest = std::max(widest, rowRect(chooser, i).right() + 1);
        EXPECT_LE(widest, list.viewport()->width());

        const int chosen = chosenRow(chooser);
        ASSERT_GE(chosen, 0);
        const int other = chosen > 0 ? chosen - 1 : chosen + 1;
        expectLit(chooser, other, false);
        // The pointer moves as the window system moves it, which may take a turn of the event loop.
        QTest::mouseMove(list.viewport(), rowRect(chooser, other).center());
        ASSERT_TRUE(test::waitFor([&] { return list.currentRow() == other; }));
        test::settle();
        expectLit(chooser, other, true);
        expectLit(chooser, chosen, false);
        test::shoot((std::string("home-") + c.name + "-list-pointer").c_str());

        // The chosen row: the name in ink, only the checkmark in the accent.
        const QRect row = rowRect(chooser, chosen);
        const int check = list.fontMetrics().horizontalAdvance(QStringLiteral("\u2713")) + 8;
        const QRgb nameInk = test::drawnColours(*list.viewport(), row.adjusted(10 + check, 2, -10, -2)).ink;
        const QRgb checkInk = test::drawnColours(*list.viewport(), QRect(row.left() + 8, row.top() + 2, check, row.height() - 4)).ink;
        const QRgb ink = QColor(Theme::ink).rgb(), accent = QColor(Theme::accent).rgb();
        EXPECT_LT(test::distance(nameInk, ink), test::distance(nameInk, accent)) << QColor(nameInk).name().toStdString();
        EXPECT_LT(test::distance(checkInk, accent), test::distance(checkInk, ink)) << QColor(checkInk).name().toStdString();
        chooser.popup()->hide();
    }
}

TEST(HomeChoosers, TheArrowKeysMoveTheLightFromTheSearchFieldAndReturnPicks)
{
    Shell shell;
    NewProjectCard& card = homeCard(shell);
    for (const Chooser& c : choosers()) {
        SCOPED_TRACE(c.name);
        FormChooser& chooser = *c.find(card);
        open(chooser);
        ASSERT_TRUE(chooser.searchField()->isVisible());
        const int chosen = chosenRow(chooser);
        ASSERT_GE(chosen, 0);
        ASSERT_LT(chosen + 2, chooser.list()->count());
        // The light starts from the chosen row.
        EXPECT_EQ(chooser.list()->currentRow(), -1);
        QTest::keyClick(chooser.searchField(), Qt::Key_Down);
        QTest::keyClick(chooser.searchField(), Qt::Key_Down);
        QTest::keyClick(chooser.searchField(), Qt::Key_Up);
        EXPECT_EQ(chooser.list()->currentRow(), chosen + 1);
        test::settle();
        expectLit(chooser, chosen + 1, true);
        test::shoot((std::string("home-") + c.name + "-list-keys").c_str());
        const std::string wanted = chooser.list()->item(chosen + 1)->data(Qt::UserRole).toString().toStdString();
        QTest::keyClick(chooser.searchField(), Qt::Key_Return);
        EXPECT_FALSE(chooser.isOpen());
        EXPECT_EQ(c.written(shell.app), wanted);

        // A search narrows the list; the keys move within what it shows, and
        // Escape closes the list without picking.
        open(chooser);
        QTest::keyClicks(chooser.searchField(), QStringLiteral("zzz-nothing"));
        QTest::keyClick(chooser.searchField(), Qt::Key_Down);
        QTest::keyClick(chooser.searchField(), Qt::Key_Return);
        EXPECT_TRUE(chooser.isOpen());
        QTest::keyClick(chooser.searchField(), Qt::Key_Escape);
        EXPECT_FALSE(chooser.isOpen());
        EXPECT_EQ(c.written(shell.app), wanted);
        chooser.setQuery(QString());
    }
}

QRect onScreen(QWidget& widget) { return {widget.mapToGlobal(QPoint()), widget.size()}; }

// The list is as tall as its search row and its rows: no blank band above
// the field or below the last row (or the field, where no row is left),
// only the list's padding and its edge.
void expectNoBlankBands(FormChooser& chooser)
{
    const QRect list = onScreen(*chooser.popup()), field = onScreen(*chooser.searchField());
    const int count = chooser.list()->count();
    const int end = count ? chooser.list()->viewport()->mapToGlobal(rowRect(chooser, count - 1).bottomLeft()).y() : field.bottom();
    EXPECT_LE(field.top() - list.top(), 10) << "blank above the field, " << count << " rows";
    EXPECT_LE(list.bottom() - end, 17) << "blank below the rows, " << count << " rows";
}

// While a search shortens the list, it keeps the side of its button it
// opened on and its search field stays where it was; the first row that
// matches is lit, so Return picks it. On the small screen both lists open
// above their buttons, where the list's top moved with every key.
TEST(HomeChoosers, TypingKeepsTheListInPlaceAndLightsTheFirstMatch)
{
    struct Search {
        const Chooser& chooser;
        QString typed;
        const char* found;
    };
    Shell shell;
    NewProjectCard& card = homeCard(shell);
    for (const Search& s : {Search{choosers()[0], "tap", "Tape"}, Search{choosers()[1], "chin", "Chinese"}}) {
        SCOPED_TRACE(s.chooser.name);
        FormChooser& chooser = *s.chooser.find(card);
        open(chooser);
        const QRect button = onScreen(chooser);
        const bool above = onScreen(*chooser.popup()).top() < button.top();
        int fieldTop = onScreen(*chooser.searchField()).top();
        // The list on the side of its button it opened on, clear of it and
        // whole on the screen, its search field where it opened.
        const auto expectHeld = [&](const std::string& when, bool fieldHeld = true) {
            const QRect list = onScreen(*chooser.popup());
            EXPECT_EQ(list.top() < button.top(), above) << when;
            EXPECT_FALSE(list.intersects(button)) << when;
            EXPECT_TRUE(chooser.screen()->availableGeometry().contains(list)) << when;
            if (fieldHeld) {
                EXPECT_EQ(onScreen(*chooser.searchField()).top(), fieldTop) << when;
            }
        };
        // Cleared, the list grows back to its rows' height, up to 320, as
        // far as the room on its side of the button allows, and still meets
        // the button. Below it, the field stays; above it, the list grows
        // upwards, its field with it.
        const auto expectGrownBack = [&](const std::string& when) {
            expectHeld(when, !above);
            const QRect screen = chooser.screen()->availableGeometry(), list = onScreen(*chooser.popup());
            const int room = above ? button.top() - screen.top() : screen.bottom() - button.bottom();
            const int rows = std::min(chooser.list()->count() * rowRect(chooser, 0).height() + 8, 320);
            const int fieldRow = chooser.searchField()->parentWidget()->height();
            EXPECT_GE(chooser.list()->height(), std::min(rows, room - fieldRow - 12)) << when << ", room " << room;
            EXPECT_LE(chooser.list()->height(), rows) << when;
            EXPECT_LE(above ? button.top() - list.bottom() : list.top() - button.bottom(), 10) << when;
        };
        // Where the pointer rests over the rows, the list shrinking from under
        // it tells the rows it left, as the window system does.
        QWidget& rows = *chooser.list()->viewport();
        std::optional<QPoint> pointer;
        const auto type = [&](const QString& keys, const char* shot) {
            for (const QChar key : keys) {
                QTest::keyClicks(chooser.searchField(), QString(key));
                test::settle();
                if (pointer && !onScreen(rows).contains(*pointer)) {
                    QEvent left(QEvent::Leave);
                    QApplication::sendEvent(&rows, &left);
                    pointer.reset();
                }
                const std::string typed = "after " + chooser.query().toStdString();
                expectHeld(typed);
                ASSERT_GT(chooser.list()->count(), 0) << typed;
                EXPECT_EQ(chooser.list()->currentRow(), 0) << typed;
            }
            expectLit(chooser, 0, true);
            test::shoot((std::string("home-") + s.chooser.name + "-typed-" + shot).c_str());
        };
        type(QStringLiteral("c"), "c");
        QTest::keyClick(chooser.searchField(), Qt::Key_Backspace);
        // The word is typed with the pointer resting on the lowest row shown.
        pointer = rows.mapToGlobal(QPoint(rows.width() / 2, rows.height() - 12));
        QTest::mouseMove(&rows, rows.mapFromGlobal(*pointer));
        ASSERT_TRUE(test::waitFor([&] { return chooser.list()->currentRow() > 0; }));
        type(s.typed, "word");
        ASSERT_EQ(chooser.list()->count(), 1);
        EXPECT_EQ(chooser.list()->item(0)->text(), s.found);
        expectNoBlankBands(chooser);
        const std::string id = chooser.list()->item(0)->data(Qt::UserRole).toString().toStdString();
        QTest::keyClick(chooser.searchField(), Qt::Key_Return);
        EXPECT_FALSE(chooser.isOpen());
        EXPECT_EQ(s.chooser.written(shell.app), id);
        test::shoot((std::string("home-") + s.chooser.name + "-picked").c_str());

        // Opened again on the search it was left with, the short list opens
        // against its button; cleared, every option is back and the field
        // has not moved. A search that leaves nothing shows the field alone;
        // opened again on it and cleared, the list still keeps off its button.
        const auto clear = [&] {
            QTest::keyClick(chooser.searchField(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(chooser.searchField(), Qt::Key_Backspace);
            test::settle();
            EXPECT_TRUE(chooser.query().isEmpty());
            EXPECT_EQ(chooser.list()->count(), int(chooser.options().size()));
        };
        open(chooser);
        ASSERT_EQ(chooser.query(), s.typed);
        test::shoot((std::string("home-") + s.chooser.name + "-reopened").c_str());
        fieldTop = onScreen(*chooser.searchField()).top();
        clear();
        expectGrownBack("after the search is cleared");
        fieldTop = onScreen(*chooser.searchField()).top();  // where it holds from now
        test::shoot((std::string("home-") + s.chooser.name + "-cleared").c_str());
        QTest::keyClicks(chooser.searchField(), QStringLiteral("zzz"));
        test::settle();
        ASSERT_EQ(chooser.list()->count(), 0);
        expectNoBlankBands(chooser);
        expectHeld("after a search that leaves nothing");
        test::shoot((std::string("home-") + s.chooser.name + "-no-rows").c_str());
        QTest::keyClick(chooser.searchField(), Qt::Key_Escape);
        chooser.click();
        ASSERT_TRUE(test::waitFor([&] { return chooser.isOpen(); }));
        test::settle();
        fieldTop = onScreen(*chooser.searchField()).top();
        clear();
        expectGrownBack("cleared, opened on a search that left nothing");
        chooser.popup()->hide();
    }
}

// Opened on the search it was left with, the list lights the chosen row,
// or else the first match, so Return picks it as it did when the search
// was typed.
TEST(HomeChoosers, OpenedOnAKeptSearchTheChosenRowOrElseTheFirstMatchIsLit)
{
    struct Kept {
        QString typed;
        int downs;       // arrow presses after typing
        Qt::Key leave;   // Return picks the lit row, Escape leaves the choice
        const char* lit; // when the list opens again
        const char* written;
    };
    Shell shell;
    FormChooser& chooser = *homeCard(shell).languageChooser();
    // "hin" finds Hinglish, Hindi and Chinese.
    for (const Kept& k : {Kept{"hin", 1, Qt::Key_Return, "Hindi (देवनागरी)", "hindi"},
                          Kept{"chin", 0, Qt::Key_Escape, "Chinese", "zh"}}) {
        SCOPED_TRACE(k.typed.toStdString());
        open(chooser);
        QTest::keyClick(chooser.searchField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(chooser.searchField(), k.typed);
        for (int i = 0; i < k.downs; ++i) QTest::keyClick(chooser.searchField(), Qt::Key_Down);
        QTest::keyClick(chooser.searchField(), k.leave);
        ASSERT_FALSE(chooser.isOpen());

        open(chooser);
        ASSERT_EQ(chooser.query(), k.typed);
        const int lit = chooser.list()->currentRow();
        ASSERT_GE(lit, 0) << "nothing is lit";
        EXPECT_EQ(chooser.list()->item(lit)->text().toStdString(), k.lit);
        test::settle();
        expectLit(chooser, lit, true);
        QTest::keyClick(chooser.searchField(), Qt::Key_Return);
        EXPECT_FALSE(chooser.isOpen());
        EXPECT_EQ(shell.app.whisperLanguageID(), k.written);
    }
}

// The open list stands off the card as a pop-up, not as more of the card's
// text: its whole outer ring of pixels is 3:1 at least against the card's
// fill, in both looks. The built-in engine's one-row list was the one that
// read as a line of the card.
TEST(HomeChoosers, AnOpenListHasAnEdgeThatStandsOffTheCard)
{
    struct Case {
        const char* name;
        TranscriptionEngine engine;
        FormChooser* (NewProjectCard::*find)() const;
    };
    Shell shell;
    NewProjectCard& card = homeCard(shell);
    for (const Case& c : {Case{"Spoken language, built-in engine", TranscriptionEngine::apple, &NewProjectCard::languageChooser},
                          Case{"Spoken language", TranscriptionEngine::whisper, &NewProjectCard::languageChooser},
                          Case{"Caption style", TranscriptionEngine::whisper, &NewProjectCard::styleChooser}}) {
        SCOPED_TRACE(c.name);
        shell.app.setEngine(c.engine);
        test::settle();
        FormChooser& chooser = *(card.*c.find)();
        open(chooser);
        for (const char* look : {"light", "dark"}) {
            Appearances::apply(look);
            test::settle();
            const QRgb cardFill = test::drawnColours(card).fill;
            const QImage list = test::heldPicture(*chooser.popup());
            ASSERT_FALSE(list.isNull());
            double weakest = 21;
            const int w = list.width(), h = list.height();
            for (int x = 0; x < w; ++x)
                weakest = std::min({weakest, test::contrast(list.pixel(x, 0), cardFill), test::contrast(list.pixel(x, h - 1), cardFill)});
            for (int y = 0; y < h; ++y)
                weakest = std::min({weakest, test::contrast(list.pixel(0, y), cardFill), test::contrast(list.pixel(w - 1, y), cardFill)});
            EXPECT_GE(weakest, 3.0) << look << " on the card's " << QColor(cardFill).name().toStdString();
        }
        Appearances::apply("system");
        test::shoot((std::string("home-") + c.name + "-open").c_str());
        chooser.popup()->hide();
    }
}

// The caption writing's button reads as its neighbours: its name starts
// where theirs do and its chevron ends where theirs do.
TEST(HomeChoosers, CaptionsWrittenInPutsItsNameLeftAndItsChevronRight)
{
    Shell shell;
    NewProjectCard& card = homeCard(shell);
    // On a short screen with large text the card's last rows start below the fold.
    bringIntoView(*card.styleChooser());
    bringIntoView(*card.scriptButton());
    test::settle();
    QWidget& window = shell.window;
    struct Edges {
        std::optional<int> nameLeft, chevronRight;
    };
    const auto edges = [&](QWidget& button) {
        Edges out;
        const QRect box(button.mapTo(&window, QPoint()), button.size());
        for (const test::DrawnText& drawn : test::drawnTexts(window)) {
            if (drawn.widget != &button) continue;
            if (drawn.text == QStringLiteral("\u21F5")) out.chevronRight = box.right() - int(drawn.ink.right());
            else out.nameLeft = int(drawn.ink.left()) - box.left();
        }
        return out;
    };
    test::shoot("home-card-choosers");
    const Edges style = edges(*card.styleChooser()), script = edges(*card.scriptButton());
    ASSERT_TRUE(style.nameLeft && style.chevronRight);
    ASSERT_TRUE(script.chevronRight) << "no chevron of its own at the right end";
    ASSERT_TRUE(script.nameLeft);
    EXPECT_NEAR(*script.nameLeft, *style.nameLeft, 3);
    EXPECT_NEAR(*script.chevronRight, *style.chevronRight, 1);
}

}  // namespace
}  // namespace vt
