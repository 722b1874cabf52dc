// Test entry point: GoogleTest inside a QApplication, so that fonts, images,
// printing and widgets behave as they do in the program. Every test runs on
// the offscreen platform (CTest sets QT_QPA_PLATFORM).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
