/*
 * Starts this same program with -datatags to learn its cases, then once per case with the case's
 * name, and sums up the failures. The child has an argument, which keeps main from coming back
 * here and starting children without end.
 */
#include "EachCaseAlone.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

namespace {

// Qt Test lists one "Class function [tag]" line per case with -datatags.
QStringList listCases(const QString& program)
{
    QProcess lister;
    lister.start(program, {"-datatags"});
    if (!lister.waitForFinished(-1) || lister.exitCode() != 0)
        return {};
    QStringList cases;
    const QStringList lines = QString::fromUtf8(lister.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const int function = line.indexOf(' ');
        const int tag = line.indexOf(' ', function + 1);
        if (function < 0)
            continue;
        // Only the first two spaces split the line, so a tag keeps its own: "WalletPageTest
        // importKey empty text" becomes "importKey:empty text", the form Qt Test takes as an
        // argument.
        cases << (tag < 0 ? line.mid(function + 1)
                          : line.mid(function + 1, tag - function - 1) + ':' + line.mid(tag + 1));
    }
    return cases;
}

} // namespace

int runEachCaseAlone(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList cases = listCases(program);
    if (cases.isEmpty())
        return 1;
    QStringList failed;
    for (const QString& name : cases) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {name});
        // The wait has no time limit; a crash counts as a failure too.
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            failed << name;
    }
    QTextStream out(stdout);
    out << cases.size() - failed.size() << " of " << cases.size() << " cases passed\n";
    for (const QString& name : failed)
        out << "FAILED: " << name << '\n';
    return failed.size();
}
