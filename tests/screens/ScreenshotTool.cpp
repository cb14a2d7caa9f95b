// Writes a picture of each page of the window at a laptop's size and a
// desktop's into the folder given, after a real push against the simulated
// node, for the README. scripts/screenshot runs it.
#include "support/JobFixture.h"
#include "support/PageShots.h"
#include "support/RealPush.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    JobFixture fixture;
    if (!fixture.startNode()) {
        std::fprintf(stderr, "the simulated node did not start: %s\n", qPrintable(fixture.error()));
        return 1;
    }
    fixture.openWindow();
    QString error;
    if (!QTest::qWaitForWindowExposed(fixture.window()) || !realPush(fixture.window(), fixture.wallets, &error) ||
        !realQueries(fixture.window(), &error)) {
        std::fprintf(stderr, "the push or a query failed: %s\n", qPrintable(error));
        return 1;
    }
    for (QSize size : {QSize(954, 740), QSize(1600, 1000)}) {
        for (const QString& file : writePageShots(fixture.window(), size, folder))
            std::printf("wrote %s\n", qPrintable(file));
    }
    return 0;
}
