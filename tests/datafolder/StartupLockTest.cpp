#include "HolderProcess.h"
#include "ui/Ferrowick.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Start-up on a data folder that another process holds: one box names the
// holder, and Ferrowick ends without reading or writing anything there.

namespace {

// Every entry of the folder with its bytes, to show nothing was touched.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(info.filePath());
        entries.insert(info.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return entries;
}

} // namespace

class StartupLockTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartLeavesHeldFolderAlone();
};

void StartupLockTest::secondStartLeavesHeldFolderAlone()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    const QString folder = work.filePath("data");
    HolderProcess holder(folder);
    QVERIFY(holder.started());
    QFile config(folder + "/config.ini");
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[Network]\nurl=127.0.0.1\n");
    config.close();
    QFile passwords(folder + "/password");
    QVERIFY(passwords.open(QIODevice::WriteOnly));
    passwords.write("not JSON, and kept as it is");
    passwords.close();
    const QMap<QString, QByteArray> before = snapshot(folder);

    // Records the boxes and closes them; ends the event loop should the
    // main window be shown instead.
    QStringList boxes;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->accept();
        } else if (!QApplication::topLevelWidgets().isEmpty()) {
            QApplication::closeAllWindows();
            QApplication::quit();
        }
    });
    answer.start(50);
    const int code = runFerrowick(*qApp);
    answer.stop();
    QDir::setCurrent(previous);

    QCOMPARE(code, 1);
    QCOMPARE(boxes.size(), 1);
    const QString holderText = QString("process %1 on host ").arg(holder.pid());
    QVERIFY2(boxes.first().contains(folder) && boxes.first().contains(holderText), qPrintable(boxes.first()));
    QCOMPARE(snapshot(folder), before);
}

QTEST_MAIN(StartupLockTest)
#include "StartupLockTest.moc"
