/*
 * Widget tests for the onboarding flow. They cover the shared footer with its back and primary
 * actions, the welcome, language and ready steps, the welcome-back view, and the view that moves
 * between steps. Most tests build a HomeFixture whose app model the steps read and write. They
 * show the widget, click its rows and buttons or send it key, drag and wheel events, then check
 * the app's screen, its stored settings and the widgets' state. Keyboard tests call activate
 * first. Animation tests set Motion's reduced flag themselves and poll up to the hang cap instead
 * of sleeping.
 */
#include "HomeTestSupport.h"

#include "app/AppSettings.h"
#include "captions/presets/StylePresets.h"
#include "ui/home/LanguageStep.h"
#include "ui/home/OnboardingFooter.h"
#include "ui/home/OnboardingView.h"
#include "ui/home/ReadyStep.h"
#include "ui/home/WelcomeBackView.h"
#include "ui/home/WelcomeStep.h"
#include "ui/theme/Motion.h"
#include "ui/theme/PrimaryActionButton.h"
#include "ui/theme/Theme.h"
#include "ui/theme/VideoDropZone.h"
#include "support/Waits.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QVariantAnimation>
#include <gtest/gtest.h>

#include <future>

namespace vt {
namespace {

// Shortcuts answer only in the active window.
void activate(QWidget& window)
{
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // Fails the test instead of hanging if the window never becomes active within the cap.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, test::kHangCapMs));
}

// The footer shows step index 1 as "Step 2 of 3". Its primary button starts disabled and drawn at
// 0.4 opacity, so Return reaches the primary action only after setPrimaryEnabled.
TEST(OnboardingFooter, ButtonsShortcutsAndDots)
{
    int backs = 0, nexts = 0;
    // Arguments in order: the step index, the back action, no value for the third slot, and the
    // primary button's title, enabled flag and action.
    OnboardingFooter footer(1, [&] { ++backs; }, std::nullopt, OnboardingFooter::Primary{"Continue", false, [&] { ++nexts; }});
    footer.show();
    activate(footer);
    EXPECT_EQ(footer.dotsLabel(), "Step 2 of 3");
    EXPECT_EQ(footer.primaryButton()->drawnOpacity(), 0.4);
    QTest::keyClick(&footer, Qt::Key_Return);
    EXPECT_EQ(nexts, 0);  // disabled: Return does nothing
    footer.setPrimaryEnabled(true);
    QTest::keyClick(&footer, Qt::Key_Return);
    EXPECT_EQ(nexts, 1);
    QTest::keyClick(&footer, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(backs, 1);

    // With step 0 and no back action no back button is built, and the dots still count from one.
    OnboardingFooter first(0, nullptr, std::nullopt, std::nullopt);
    EXPECT_FALSE(first.backButton());
    EXPECT_EQ(first.dotsLabel(), "Step 1 of 3");
}

TEST(WelcomeStep, FooterOrButtonAndTheLooksCount)
{
    int runs = 0;
    // A step index of 0 puts the welcome inside a footer with no button of its own. The nullopt
    // form further down gives the standalone page with its own button and entrance.
    WelcomeStep onboarding([&] { ++runs; }, "Get started", 0);
    ASSERT_TRUE(onboarding.footer());
    EXPECT_FALSE(onboarding.button());
    EXPECT_EQ(onboarding.footer()->step(), 0);
    // The footer's title is checked only by its start and in title case, not as the exact text
    // passed in.
    EXPECT_TRUE(onboarding.footer()->primaryButton()->text().startsWith("Get Started"));
    // The detail counts the style presets, so adding or removing a preset changes this sentence.
    EXPECT_EQ(WelcomeStep::looksDetail(),
              QString::number(StylePresets::all().size()) + " caption styles, hooks, thumbnails, B-roll, music and color.");

    // The entrance may start and end between two looks on a busy machine:
    // watch for its start rather than catch it running. The flag outlives the
    // step, whose animation reports its stop as the step is destroyed.
    bool entered = false;
    WelcomeStep back([&] { ++runs; }, "Open my projects", std::nullopt);
    QObject::connect(back.entrance(), &QAbstractAnimation::stateChanged,
                     [&](QAbstractAnimation::State state) { entered = entered || state == QAbstractAnimation::Running; });
    EXPECT_EQ(back.markSide(), 77);  // 0.8 of 96 before the entrance
    back.show();
    activate(back);
    ASSERT_TRUE(back.button());
    EXPECT_EQ(back.button()->text(), "Open my projects");
    // Waits on both appeared() and the entered flag, so the test passes whether or not the
    // animation is caught while running.
    EXPECT_TRUE(test::waitFor([&] { return back.appeared() && entered; }));
    // After the entrance the mark grows from 77 (96 × 0.8 = 76.8) to its full 96.
    EXPECT_TRUE(test::waitFor([&] { return back.markSide() == 96; }));
    QTest::keyClick(&back, Qt::Key_Return);
    // Only the standalone step was triggered, so one run means Return reached its button.
    EXPECT_EQ(runs, 1);
}

TEST(WelcomeBackView, TitleFollowsTheProjectsAndTheButtonGoesHome)
{
    test::HomeFixture home;
    // A returning user: onboarding is finished and the welcome screen is shown.
    home.app.finishOnboarding();
    home.app.setScreen(Screen::welcome);
    WelcomeBackView view(home.app);
    // With no saved project the button reads "Get started". After a project is saved and the
    // projects are entered it reads "Open my projects".
    EXPECT_EQ(view.buttonTitle(), "Get started");
    home.save("Talk");
    home.app.enterProjects();
    EXPECT_EQ(view.page()->button()->text(), "Open my projects");
    // Back on the welcome screen, so the click can be seen to move the app to home.
    home.app.setScreen(Screen::welcome);
    view.page()->button()->click();
    EXPECT_EQ(home.app.screen(), Screen::home);
}

TEST(LanguageStep, SelectingAnAnswerAppliesItsSettings)
{
    test::HomeFixture home;
    // Two no-op callbacks fill the step's two action slots.
    LanguageStep step(home.app, [] {}, [] {});
    step.show();
    EXPECT_FALSE(step.choice());  // first run: nothing selected
    EXPECT_FALSE(step.footer()->primaryButton()->isEnabled());

    // Choosing Hindi switches to the whisper engine and sets both the recognition and caption
    // language to hindi. It stores the recognition language and enables the primary button.
    step.row(LanguageStep::Choice::hindi)->click();
    EXPECT_EQ(home.app.engine(), TranscriptionEngine::whisper);
    EXPECT_EQ(home.app.whisperLanguageID(), "hindi");
    EXPECT_EQ(home.app.captionLanguageID(), "hindi");
    EXPECT_EQ(AppSettings::string("whisperLanguage"), "hindi");
    EXPECT_TRUE(step.footer()->primaryButton()->isEnabled());
    // Hindi asks for a caption script and hides the language menu.
    EXPECT_TRUE(step.scriptRow()->isVisible());
    EXPECT_FALSE(step.languageRow()->isVisible());
    // The download started once and its card shows the truncated percentage.
    ASSERT_TRUE(test::waitFor([&] { return step.downloadPercent()->text() == "42% of 574 MB"; }));
    EXPECT_TRUE(step.downloadCard()->isVisible());
    // Hinglish keeps the Hindi recognizer but captions in Latin script, and it does not restart
    // the download.
    step.row(LanguageStep::Choice::hinglish)->click();
    EXPECT_EQ(home.app.captionLanguageID(), "latin");
    // The card shows this progress truncated: 0.427 is 42.7%, shown as 42%, not 43%.
    EXPECT_EQ(home.app.modelDownloadProgress(), 0.427);

    step.row(LanguageStep::Choice::other)->click();
    // Choosing Other falls back to automatic detection when the current recognition language has
    // no menu entry.
    EXPECT_EQ(home.app.whisperLanguageID(), "auto");  // hinglish is not in the menu
    EXPECT_TRUE(step.languageRow()->isVisible());
    // Other shows the language menu with its 27 entries.
    EXPECT_EQ(step.languageMenu()->count(), 27);
    // Emits the combo's activated signal for Tamil's index, the signal a user's pick sends.
    step.languageMenu()->activated(step.languageMenu()->findData("ta"));
    EXPECT_EQ(home.app.whisperLanguageID(), "ta");
    step.row(LanguageStep::Choice::other)->click();
    EXPECT_EQ(home.app.whisperLanguageID(), "ta");  // kept

    // English moves to the built-in engine and hides the download card.
    step.row(LanguageStep::Choice::english)->click();
    EXPECT_EQ(home.app.engine(), TranscriptionEngine::apple);
    EXPECT_EQ(AppSettings::string(AppSettings::engineKey), "Apple");  // stored as before, shown as built-in
    QStringList englishTexts;
    // Collects every label in the English row, because the engine's shown name may sit in any of
    // them.
    for (const QLabel* label : step.row(LanguageStep::Choice::english)->findChildren<QLabel*>()) englishTexts << label->text();
    EXPECT_TRUE(englishTexts.contains("Built-in")) << englishTexts.join(" | ").toStdString();
    EXPECT_FALSE(englishTexts.join(" ").contains("Apple"));
    EXPECT_FALSE(step.downloadCard()->isVisible());
    // The menu IDs for a hindi answer end with hindi itself.
    EXPECT_EQ(LanguageStep::menuIDs("hindi").back(), "hindi");

    // Once onboarded, the step comes up with the stored answer selected.
    AppSettings::set(AppSettings::hasOnboardedKey, true);
    LanguageStep again(home.app, [] {}, [] {});
    // The engine is still the English one chosen above, so the new step starts with English
    // selected and its primary button enabled.
    EXPECT_EQ(again.choice(), LanguageStep::Choice::english);
    EXPECT_TRUE(again.footer()->primaryButton()->isEnabled());
}

// The chosen script reads as chosen in the light and the dark look alike
// (its segment's fill stands apart from the other's), and stays chosen
// when it is clicked again.
TEST(LanguageStep, TheChosenScriptReadsAsChosen)
{
    test::HomeFixture home;
    LanguageStep step(home.app, [] {}, [] {});
    step.show();
    step.row(LanguageStep::Choice::hinglish)->click();
    ASSERT_EQ(home.app.captionLanguageID(), "latin");
    // Grabs one segment and samples a pixel 4 px from its left edge at half its height.
    const auto fill = [&](int segment) {
        QPushButton* button = step.scriptSegment(segment);
        return button->grab().toImage().pixelColor(4, button->height() / 2);
    };
    for (const char* look : {"light", "dark"}) {
        Appearances::apply(look);
        QCoreApplication::processEvents();
        const QColor chosen = fill(0), other = fill(1);
        // The sum of the three channel differences can run from 0 to 765; above 120 counts as
        // standing apart.
        const int apart = std::abs(chosen.red() - other.red()) + std::abs(chosen.green() - other.green()) +
                          std::abs(chosen.blue() - other.blue());
        EXPECT_GT(apart, 120) << look << ": " << chosen.name().toStdString() << " beside " << other.name().toStdString();
    }
    // Restores the system look, so later tests do not run in dark.
    Appearances::apply("system");

    // Clicking the chosen segment again leaves it checked instead of unchecking it like a plain
    // toggle.
    step.scriptSegment(0)->click();
    EXPECT_TRUE(step.scriptSegment(0)->isChecked());
    EXPECT_FALSE(step.scriptSegment(1)->isChecked());
    step.scriptSegment(1)->click();
    // The second segment is the Hindi script, so the caption language turns back from latin to
    // hindi.
    EXPECT_EQ(home.app.captionLanguageID(), "hindi");
    EXPECT_FALSE(step.scriptSegment(0)->isChecked());
    EXPECT_TRUE(step.scriptSegment(1)->isChecked());
}

// The step scrolls when the window is too short for it (large text). The
// wheel over its language menu then scrolls the step and leaves the
// language as it is: the menu takes the wheel once a click focuses it.
TEST(LanguageStep, TheWheelOverTheLanguageMenuScrollsTheStep)
{
    test::HomeFixture home;
    LanguageStep step(home.app, [] {}, [] {});
    // Only 360 px high, so the step overflows and its scroll bar gets a nonzero maximum.
    step.resize(720, 360);
    step.show();
    step.row(LanguageStep::Choice::other)->click();
    QComboBox* menu = step.languageMenu();
    auto* area = step.findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    QCoreApplication::processEvents();
    // Brings the menu into view so the wheel event lands over it.
    area->ensureWidgetVisible(menu);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int index = menu->currentIndex(), scrolled = bar->value();
    const QPoint at = menu->rect().center();
    // Scrolls up by one 120-unit notch if the area is already scrolled down, and down otherwise,
    // so the bar can always move.
    QWheelEvent wheel(at, menu->mapToGlobal(at), {}, QPoint(0, scrolled > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Sent straight to the unfocused menu, which must pass it on instead of changing its index.
    QApplication::sendEvent(menu, &wheel);
    EXPECT_EQ(menu->currentIndex(), index);
    EXPECT_NE(bar->value(), scrolled);
}

// English chosen before the recognizer's locales are known takes its
// English locale once they arrive, as when they came first, rather than the
// one the start-up correction would choose from the system's.
TEST(LanguageStep, EnglishTakesItsLocaleWhicheverComesFirstTheChoiceOrTheList)
{
    const std::vector<std::string> supported{"de_DE", "en_GB", "en_US"};
    // Fixes the expected result for this machine's locale: from this list it is en_US, which both
    // orders must then reach.
    ASSERT_EQ(LanguageStep::englishLocale(supported, QLocale::system().name().toStdString()), "en_US");
    for (const bool choiceFirst : {true, false}) {
        SCOPED_TRACE(choiceFirst ? "choice first" : "list first");
        test::IsolatedHome home;
        // The gate holds the recognizer's locale service until it is set, which lets the test
        // choose whether the choice or the list arrives first.
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        AppModel::Services services = test::heldDownload();
        // Captures the shared future and the list by value, so the service does not depend on the
        // loop's locals.
        services.supportedLocales = [opened, supported] {
            opened.wait();
            return supported;
        };
        AppModel app(services);
        // The list has arrived once the app reports any locale.
        const auto listed = [&] { return !app.locales().empty(); };
        if (!choiceFirst) {
            gate.set_value();
            ASSERT_TRUE(test::waitFor(listed));
        }
        LanguageStep step(app, [] {}, [] {});
        step.row(LanguageStep::Choice::english)->click();
        if (choiceFirst) {
            gate.set_value();
            ASSERT_TRUE(test::waitFor(listed));
        }
        // Both orders must end on the same locale.
        EXPECT_EQ(app.localeID(), "en_US");
    }
}

// Underscore and hyphen spellings of one locale compare equal, and the answer keeps the list's own
// spelling. Without an English match the US entry is used, and without any English entry there is
// no answer.
TEST(LanguageStep, EnglishLocaleComparesOneSpellingOfIdentifiers)
{
    struct Case {
        std::vector<std::string> locales;
        std::string current;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {{"en-GB", "en-US"}, "en_GB", "en-GB"},   // "_" and "-" name the same locale
        {{"en_GB", "en_US"}, "en-GB", "en_GB"},
        {{"fr-FR", "en-US"}, "fr_FR", "en-US"},   // not English: the US one
        {{"en_US"}, "de_DE", "en_US"},
        {{"fr-FR"}, "fr_FR", std::nullopt},
        {{}, "en_US", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageStep::englishLocale(c.locales, c.current), c.expected) << c.current;
}

TEST(ReadyStep, DropImportsTheFirstFileAndSkipEndsTheOnboarding)
{
    test::HomeFixture home;
    // Starts the onboarding screen, so the drop and the skip can be seen to leave it.
    home.app.showOnboarding();
    ReadyStep step(home.app, [] {});
    step.show();
    // The ready step has no primary action, only the Skip button.
    EXPECT_FALSE(step.footer()->primaryButton());
    EXPECT_EQ(step.footer()->secondaryButton()->text(), "Skip for Now");

    QMimeData text;
    text.setText("no urls");
    // A drag carrying only text is refused.
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(step.card(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData files;
    // The drag carries two files; only the first is imported.
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString((home.home.dir / "one.mp4").string())), QUrl::fromLocalFile("/tmp/two.mp4")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(step.card(), &enter);
    EXPECT_TRUE(step.targeted());
    EXPECT_EQ(step.dropZone()->shownText(), "Release to open");
    // Leaving clears the targeted state and its "Release to open" text.
    QDragLeaveEvent leave;
    QApplication::sendEvent(step.card(), &leave);
    EXPECT_FALSE(step.targeted());
    // Enters again before the drop, as a real drag would.
    QApplication::sendEvent(step.card(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(step.card(), &drop);
    // The drop starts processing the first file and marks onboarding done.
    ASSERT_EQ(home.app.screen(), Screen::processing);
    EXPECT_EQ(home.app.processing()->fileName, "one.mp4");
    EXPECT_TRUE(AppSettings::boolean(AppSettings::hasOnboardedKey));
    // Waits for the import the drop started to finish.
    ASSERT_TRUE(test::waitForImport(home.app));

    // A fresh fixture, so the skip is checked without the first import's state.
    test::HomeFixture skipping;
    skipping.app.showOnboarding();
    ReadyStep skip(skipping.app, [] {});
    skip.footer()->secondaryButton()->click();
    EXPECT_EQ(skipping.app.screen(), Screen::home);
    EXPECT_TRUE(AppSettings::boolean(AppSettings::hasOnboardedKey));
}

TEST(OnboardingView, StepsMoveForwardAndBackAndSkipEnds)
{
    test::HomeFixture home;
    // A fresh fixture starts on the onboarding screen at step 0.
    ASSERT_EQ(home.app.screen(), Screen::onboarding);
    OnboardingView view(home.app);
    view.show();
    EXPECT_EQ(view.step(), 0);
    // The opening step counts as moving forward.
    EXPECT_TRUE(view.forward());
    auto* welcome = qobject_cast<WelcomeStep*>(view.stepView());
    ASSERT_TRUE(welcome);
    welcome->footer()->primaryButton()->click();
    EXPECT_EQ(view.step(), 1);
    auto* language = qobject_cast<LanguageStep*>(view.stepView());
    ASSERT_TRUE(language);
    language->footer()->primaryButton()->click();  // nothing chosen: stays
    EXPECT_EQ(view.step(), 1);
    language->row(LanguageStep::Choice::english)->click();
    language->footer()->primaryButton()->click();
    EXPECT_EQ(view.step(), 2);
    EXPECT_TRUE(qobject_cast<ReadyStep*>(view.stepView()));
    EXPECT_FALSE(view.skipButton()->isEnabled());
    EXPECT_TRUE(view.skipButton()->isVisibleTo(&view));  // keeps its place

    // Going back from the ready step returns to the language step and counts as backward.
    qobject_cast<ReadyStep*>(view.stepView())->footer()->backButton()->click();
    EXPECT_EQ(view.step(), 1);
    EXPECT_FALSE(view.forward());
    // A language step made anew: first run, so nothing is selected again.
    EXPECT_FALSE(qobject_cast<LanguageStep*>(view.stepView())->choice());
    EXPECT_TRUE(view.skipButton()->isEnabled());
    // Going to the step already shown is also not forward.
    view.go(1);
    EXPECT_FALSE(view.forward());  // the same step counts as going back

    // Skip ends the onboarding from the language step and stores that it is done.
    view.skipButton()->click();
    EXPECT_EQ(home.app.screen(), Screen::home);
    EXPECT_TRUE(AppSettings::boolean(AppSettings::hasOnboardedKey));
}

// As the change starts the leaving step's picture shows it exactly as it
// stood, its faded-in headline and feature panel where they were.
TEST(OnboardingView, TheLeavingPictureLooksLikeTheStep)
{
    test::HomeFixture home;
    // Motion is turned on so the change animates.
    Motion::setReduced(false);
    OnboardingView view(home.app);
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, vt::test::kHangCapMs));
    auto* welcome = qobject_cast<WelcomeStep*>(view.stepView());
    ASSERT_TRUE(welcome);
    // Waits until the entrance has fully played, so the headline and panel are at their final
    // place and opacity before the capture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return welcome->entrance()->currentValue().toDouble() == 1; }, vt::test::kHangCapMs));
    const QRect area = welcome->geometry();
    // Only the step's own area is compared.
    const QImage before = view.grab().toImage().copy(area);

    view.go(1);  // the new step is still transparent, the picture fully drawn
    ASSERT_TRUE(view.isChanging());
    const QImage during = view.grab().toImage().copy(area);
    ASSERT_EQ(before.size(), during.size());
    int differing = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) differing += before.pixel(x, y) != during.pixel(x, y);
    // Fewer than one pixel in 200 of the area may differ; a 400 × 300 area allows 599.
    EXPECT_LT(differing, before.width() * before.height() / 200);
}

// The leaving step slides out to the side the new one does not come from
// and fades, then goes; with motion reduced it goes at once.
TEST(OnboardingView, TheLeavingStepSlidesOutAndFades)
{
    test::HomeFixture home;
    OnboardingView view(home.app);
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, vt::test::kHangCapMs));
    Motion::setReduced(false);
    QWidget* welcome = view.stepView();
    const QRect rest = welcome->geometry();
    view.go(1);
    // QPointer turns null when the leaving step is destroyed, so the waits below can check it
    // after it has gone.
    QPointer<QWidget> leaving = view.leavingStep();
    ASSERT_TRUE(leaving);
    EXPECT_EQ(leaving->geometry(), rest);  // where the welcome step stood
    EXPECT_TRUE(leaving->isVisible());
    EXPECT_EQ(view.leavingOpacity(), 1);
    EXPECT_TRUE(view.isChanging());
    // Going forward, the leaving step moves more than 5 px left of where it stood, unless it is
    // already gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !leaving || leaving->x() < rest.x() - 5; }, vt::test::kHangCapMs))
        << "going forward it leaves to the left";
    // On a slow machine the step may be gone before this check.
    if (leaving) {
        EXPECT_LT(view.leavingOpacity(), 1);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !leaving && !view.isChanging(); }, vt::test::kHangCapMs));
    // When the change ends, the new step has no effect left on it.
    EXPECT_FALSE(view.stepView()->graphicsEffect());

    // With motion reduced the change to step 0 happens at once: nothing leaves, and the old step
    // is hidden.
    Motion::setReduced(true);
    QWidget* language = view.stepView();
    view.go(0);
    EXPECT_FALSE(view.leavingStep());
    EXPECT_FALSE(language->isVisible());
    EXPECT_FALSE(view.isChanging());
    // Restores motion for later tests.
    Motion::setReduced(false);
}

}  // namespace
}  // namespace vt
