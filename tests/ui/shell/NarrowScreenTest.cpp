// The onboarding's language step on the real window keeps to the window's
// width. The ctest entries "NarrowScreen.*" run it on a 1024 x 700 screen
// with text half again as large, scaled as a desktop's 150 % makes it and
// unscaled as a large-text setting makes it; on the tests' usual screen it
// only shows that the step fits there too.
#include "ShellScreens.h"
#include "TextFit.h"

#include "../home/HomeTestSupport.h"
#include "ui/home/LanguageStep.h"
#include "ui/home/OnboardingView.h"

#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <optional>

namespace vt {
namespace {

// Its heading and subtitle wrap and its card narrows, so no text and no
// answer's mark lies past the right edge, with no answer chosen and with the
// answers that show more below.
TEST(NarrowScreen, TheLanguageStepKeepsToTheWindowsWidth)
{
    test::IsolatedHome home;
    AppModel app{test::heldDownload()};
    MainWindow window{app};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kHangCapMs));
    auto* onboarding = qobject_cast<OnboardingView*>(window.rootView()->startScreen());
    ASSERT_TRUE(onboarding);
    onboarding->go(1);
    ASSERT_TRUE(test::waitFor([&] { return !onboarding->stepView()->graphicsEffect(); }));
    auto* step = qobject_cast<LanguageStep*>(onboarding->stepView());
    ASSERT_TRUE(step);
    auto* area = step->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    SCOPED_TRACE("window " + std::to_string(window.width()) + " wide");
    using Choice = LanguageStep::Choice;
    for (std::optional<Choice> answer : {std::optional<Choice>(), std::optional(Choice::hinglish), std::optional(Choice::other)}) {
        SCOPED_TRACE(answer ? step->row(*answer)->accessibleName().toStdString() : "no answer");
        if (answer) step->row(*answer)->click();
        test::settle();
        test::shoot("language-step");
        QWidget& view = *area->viewport();
        EXPECT_LE(area->widget()->width(), view.width());
        for (Choice c : LanguageStep::choices) {
            const QRect row(step->row(c)->mapTo(&view, QPoint()), step->row(c)->size());
            EXPECT_GE(row.left(), 0);
            EXPECT_LE(row.right(), view.width() - 1) << step->row(c)->accessibleName().toStdString();
        }
        const QStringList misfits = test::textMisfits();
        EXPECT_TRUE(misfits.isEmpty()) << misfits.join("\n").toStdString();
    }
}

}  // namespace
}  // namespace vt
