// Window tests need a QApplication (widgets), not the QGuiApplication of the core tests'
// main; this main takes its place for this executable.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
