/*
 * Runs the layer checker as a separate process and judges it by exit code and printed lines. Each
 * data row describes one source file; judgesIncludes writes it into an empty temporary tree, runs
 * the check there and compares the output with the expected line starts. passesThisTree runs the
 * same check over the real source tree, which must come out with no complaint. Both go through
 * runCheck, which turns a run that fails or hangs into an exit code that neither test accepts.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// scripts/check-layers over a tree of one file: which includes it refuses,
// and that it names the file and the line of each.
class LayerCheckTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with judgesIncludes by the "_data" suffix and runs it first to fill the
    // rows; renaming one means renaming both.
    void judgesIncludes_data();
    void judgesIncludes();
    void passesThisTree();
};

namespace {

// An exitCode of -1 stands for a run that did not end normally, apart from the 0 for a pass and
// the 1 for refused includes.
struct Check {
    int exitCode = -1;
    QStringList lines;
};

Check runCheck(const QString& root)
{
    QProcess process;
    // Keeps error output out of standard output, since a stray message there would count as a
    // fault line.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(CHECK_LAYERS, {root});
    Check check;
    // Also false when the program cannot be started, so the default -1 goes back and the caller's
    // comparison fails. The limit is one minute.
    if (!process.waitForFinished(60000))
        return check;
    // After a crash the process's exit code means nothing, so it is replaced by -1.
    check.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // The output's last newline would otherwise add an empty entry: one fault would count as two
    // lines and upset the size comparison.
    check.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return check;
}

} // namespace

void LayerCheckTest::judgesIncludes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    // The start of each line the check prints, in order; none when it passes.
    QTest::addColumn<QStringList>("faults");
    // "ui_Store.h" and <QString> have no folder part naming a floor, and both must pass.
    QTest::newRow("own floor and those below")
        << "src/codebase/Wallet/Store.cpp"
        << QByteArray("#include \"Wallet/Store.h\"\n#include \"Chain/Transaction.h\"\n"
                      "#include \"Crypto/Sha256.h\"\n#include \"ui_Store.h\"\n#include <QString>\n")
        << QStringList {};
    QTest::newRow("app over every floor")
        << "src/app/main.cpp"
        << QByteArray("#include \"ui/Ferrowick.h\"\n#include \"Jobs/PushJob.h\"\n#include \"Protocol/HttpClient.h\"\n")
        << QStringList {};
    QTest::newRow("commented out") << "src/codebase/Crypto/Aes.cpp"
                                   << QByteArray("// #include \"Jobs/PushJob.h\"\n/* #include \"ui/X.h\" */\n")
                                   << QStringList {};
    QTest::newRow("higher floors, each line named")
        << "src/codebase/Chain/Fee.h"
        << QByteArray("#pragma once\n#include \"Chain/Name.h\"\n#include \"Wallet/EOSWallet.h\"\n\n"
                      "#include \"Jobs/PushJob.h\"\n")
        << QStringList {"src/codebase/Chain/Fee.h:3: Chain includes \"Wallet/EOSWallet.h\"",
               "src/codebase/Chain/Fee.h:5: Chain includes \"Jobs/PushJob.h\""};
    // Being lower is not enough: a floor may include just those it is allowed to use.
    QTest::newRow("a floor below that it does not use")
        << "src/codebase/Protocol/HttpClient.cpp" << QByteArray("#include \"Crypto/Sha256.h\"\n")
        << QStringList {"src/codebase/Protocol/HttpClient.cpp:1: Protocol includes \"Crypto/Sha256.h\""};
    QTest::newRow("beside it") << "src/codebase/Chain/Abi.cpp" << QByteArray("#include \"Protocol/HttpClient.h\"\n")
                               << QStringList {"src/codebase/Chain/Abi.cpp:1: Chain includes"};
    QTest::newRow("jobs reaching a page")
        << "src/codebase/Jobs/PushJob.cpp" << QByteArray("\n#include \"ui/StatusLine.h\"\n")
        << QStringList {"src/codebase/Jobs/PushJob.cpp:2: Jobs includes"};
    QTest::newRow("pages reaching main") << "src/ui/MainWindow.cpp" << QByteArray("#include \"app/Main.h\"\n")
                                         << QStringList {"src/ui/MainWindow.cpp:1: ui includes \"app/Main.h\""};
    // The spaces around "#" must not hide the include, and the fault shows the path in quotes
    // although the source has angle brackets.
    QTest::newRow("angle brackets and spaces")
        << "src/codebase/Wallet/Store.cpp" << QByteArray("  #  include <Jobs/NodeJob.h>\n")
        << QStringList {"src/codebase/Wallet/Store.cpp:1: Wallet includes \"Jobs/NodeJob.h\""};
    QTest::newRow("climbing out of its folder")
        << "src/codebase/Chain/Abi.cpp" << QByteArray("#include \"../Wallet/EOSWallet.h\"\n")
        << QStringList {"src/codebase/Chain/Abi.cpp:1: Chain includes \"../Wallet/EOSWallet.h\", which climbs"};
    // "../Sha256.h" from Crypto/tablegen lands in Crypto itself, yet it is refused like the row
    // above: the climb is the fault, not where it ends.
    QTest::newRow("climbing within its floor")
        << "src/codebase/Crypto/tablegen/Write.cpp" << QByteArray("#include \"../Sha256.h\"\n")
        << QStringList {"src/codebase/Crypto/tablegen/Write.cpp:1: Crypto includes \"../Sha256.h\""};
    // No line number here, because the fault lies in the file's place and not in an include.
    QTest::newRow("outside every floor") << "src/codebase/Extra/Thing.h" << QByteArray("#include \"Crypto/Sha256.h\"\n")
                                         << QStringList {"src/codebase/Extra/Thing.h: not in a floor"};
}

void LayerCheckTest::judgesIncludes()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, faults);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString path = root.filePath(file);
    // QFile creates the file but not its folders, so these have to exist before open.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile source(path);
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(text);
    // Closing flushes the buffered text; the check runs in another process and could otherwise
    // read an empty file.
    source.close();

    const Check check = runCheck(root.path());
    QCOMPARE(check.exitCode, faults.isEmpty() ? 0 : 1);
    // Must precede the loop, which indexes check.lines by the number of expected faults.
    QCOMPARE(check.lines.size(), faults.size());
    // Compares starts alone, so a row may leave the tail of a message open, as "Chain includes"
    // does.
    for (int i = 0; i < faults.size(); ++i)
        QVERIFY2(check.lines[i].startsWith(faults[i]), qPrintable(check.lines[i]));
}

void LayerCheckTest::passesThisTree()
{
    const Check check = runCheck(SOURCE_ROOT);
    // Prints the checker's lines on failure, so the test log names the offending includes
    // directly.
    QVERIFY2(check.exitCode == 0, qPrintable(check.lines.join('\n')));
    QCOMPARE(check.lines, QStringList {});
}

QTEST_GUILESS_MAIN(LayerCheckTest)
#include "LayerCheckTest.moc"
