#pragma once

#include <QString>
#include <QStringList>

// What Ferrowick's own options ask for.
struct CommandLine {
    enum class Request { Run, Help, Version, Error };
    Request request = Request::Run;
    // Why the options cannot be followed; set with Request::Error.
    QString error;
    // --data DIR as typed; empty when not given.
    QString dataOption;
    bool userData = false;
};

// Reads the arguments, the program's name first. --help and --version win
// over any fault in the rest, so they can be answered before Qt has taken its
// own options (-style, -platform, ...) out of the list; anything else must be
// read once Qt has.
CommandLine readCommandLine(const QStringList& arguments);

QString helpText();
// "ferrowick" and the version.
QString versionText();
