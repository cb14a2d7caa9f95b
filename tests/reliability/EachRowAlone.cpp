/*
 * Starts its own executable again, once with -datatags to learn the rows of the function, then
 * once per row, one after the other. Only how each child ends decides whether its row passed. A
 * listing that fails looks like a function without rows.
 */
#include "EachRowAlone.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>

namespace {

// Qt Test lists one "Class function tag" line per row with -datatags.
QStringList rowsOf(const QString& program, const QString& function)
{
    QProcess lister;
    lister.start(program, {"-datatags"});
    if (!lister.waitForFinished(-1) || lister.exitCode() != 0)
        return {};
    QStringList rows;
    for (const QString& line : QString::fromUtf8(lister.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        // From "T f no space left" this takes "f"; the tag is all that follows the second space,
        // "no space left", so tags may contain spaces.
        const QString prefix = line.section(' ', 1, 1);
        if (prefix == function)
            rows << line.section(' ', 2);
    }
    return rows;
}

} // namespace

int runEachRowAlone(int argc, char* argv[], const char* function, int rowMs, int hangMs)
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList rows = rowsOf(program, function);
    if (rows.isEmpty())
        return 1;
    QStringList failed;
    for (const QString& row : rows) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child's own Qt Test watchdog enforces this limit, in milliseconds; the wait below
        // has none.
        environment.insert("QTEST_FUNCTION_TIMEOUT", QString::number(row.startsWith("hang") ? hangMs : rowMs));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {QString(function) + ':' + row});
        // The exit code means nothing after a crash, so the exit status is checked before it.
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            failed << row;
    }
    QTextStream out(stdout);
    out << function << ": " << rows.size() - failed.size() << " of " << rows.size() << " rows passed\n";
    for (const QString& row : failed)
        out << "FAILED: " << function << ':' << row << '\n';
    return failed.size();
}
