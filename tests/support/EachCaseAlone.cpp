/*
 * Starts this same executable again, first to list its cases and then once for each of them, one
 * after another. The children get an argument, so main must call this only when there is none, or
 * they would start children in turn. The count of failures doubles as the exit code.
 */
#include "support/EachCaseAlone.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace {

struct Case {
    QString function;
    QString tag;

    QString name() const { return tag.isEmpty() ? function : function + ':' + tag; }
};

// Qt Test lists one "Class function [tag]" line per case with -datatags.
std::vector<Case> listCases(const QString& program, const QString& only)
{
    QProcess lister;
    lister.start(program, {"-datatags"});
    if (!lister.waitForFinished(-1) || lister.exitCode() != 0)
        return {};
    std::vector<Case> cases;
    const QStringList lines = QString::fromUtf8(lister.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // The tag is everything after the second space and may hold spaces itself: "StartupTest
        // readsOptions --data DIR" gives readsOptions and "--data DIR", run later as
        // "readsOptions:--data DIR".
        const Case listed {line.section(' ', 1, 1), line.section(' ', 2)};
        if (!listed.function.isEmpty() && (only.isEmpty() || listed.function == only))
            cases.push_back(listed);
    }
    return cases;
}

bool passes(const QString& program, const Case& one, const CaseLimits& limits)
{
    QProcess child;
    // With caseMs at 0 the child inherits the environment unchanged, and hangMs has no effect
    // either.
    if (limits.caseMs > 0) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const int ms = one.tag.startsWith("hang") ? limits.hangMs : limits.caseMs;
        environment.insert("QTEST_FUNCTION_TIMEOUT", QString::number(ms));
        child.setProcessEnvironment(environment);
    }
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(program, {one.name()});
    // A crashed child has no meaningful exit code, so a normal exit is required as well.
    return child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace

int runEachCaseAlone(int argc, char* argv[], const CaseLimits& limits)
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    const std::vector<Case> cases = listCases(program, limits.function);
    if (cases.empty())
        return 1;
    QStringList failed;
    for (const Case& one : cases) {
        if (!passes(program, one, limits))
            failed << one.name();
    }
    QTextStream out(stdout);
    if (!limits.function.isEmpty())
        out << limits.function << ": ";
    out << cases.size() - failed.size() << " of " << cases.size() << " cases passed\n";
    for (const QString& name : failed)
        out << "FAILED: " << name << '\n';
    return failed.size();
}
