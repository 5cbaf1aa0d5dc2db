// GoogleTest with a Qt application object, for code that loads Qt plugins
// (the database driver) or needs an event loop; a Gui one for code that draws.

#include <gtest/gtest.h>

#ifdef KAVO_GTEST_GUI
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    // No display is needed, nor wanted: the build lists the tests by running them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TTestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
