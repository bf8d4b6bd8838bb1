// Every test program gets a QGuiApplication (fonts and images need one) on the
// offscreen platform, so tests never need a display; programs that test
// widgets define VT_TEST_WIDGETS and get a QApplication.
#ifdef VT_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

int main(int argc, char** argv)
{
    // The offscreen platform's own screen is 800 x 600, smaller than the
    // window, which fits itself to its screen; tests meet a common desktop's
    // 1920 x 1080 instead, unless they chose a screen themselves.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string_view(platform) == "offscreen")
        ::setenv("QT_QPA_PLATFORM", "offscreen:configfile=" VT_TEST_SCREEN_CONFIG, 1);
#ifdef VT_TEST_SYSTEM_LOCALE
    // The system's locale as CI has it, on any machine; Qt reads it once,
    // so before the application is made.
    ::setenv("LC_ALL", VT_TEST_SYSTEM_LOCALE, 1);
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
