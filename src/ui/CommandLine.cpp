/*
 * Turns the argument list into a CommandLine value and builds the help and version texts. The
 * parser and the help text both walk optionTexts, so an option added there is accepted and listed,
 * but readCommandLine() must still be taught to act on it. Nothing here prints or exits: a fault
 * comes back as Request::Error with its text, and acting on the request is left to the caller.
 */
#include "ui/CommandLine.h"

#include "ui/Version.h"

#include <QCommandLineParser>

namespace {

struct OptionText {
    QStringList names;
    // Empty for a plain flag: the parser then expects no value after it, and the help shows none.
    QString valueName;
    QString description;
};

// The one list both the parser and the help text are made from.
const OptionText optionTexts[] = {
    {{"h", "help"}, "", "Show this help and exit."},
    {{"v", "version"}, "", "Show the version and exit."},
    {{"data"}, "DIR", "Keep settings, wallets and saved passwords in DIR."},
    {{"user-data"}, "", "Keep them in the user's data folder."},
};

// One-letter names get one dash and longer ones two, so {"h", "help"} becomes "-h, --help" and
// data becomes "--data DIR".
QString optionColumn(const OptionText& option)
{
    QStringList spelled;
    for (const QString& name : option.names)
        spelled << (name.size() == 1 ? "-" : "--") + name;
    QString column = spelled.join(", ");
    if (!option.valueName.isEmpty())
        column += ' ' + option.valueName;
    return column;
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    for (const OptionText& option : optionTexts)
        parser.addOption(QCommandLineOption(option.names, option.description, option.valueName));
    // parse() only reports a fault, where process() would end the program. Its result is held back
    // until help and version have been looked for.
    const bool parsed = parser.parse(arguments);

    CommandLine line;
    if (parser.isSet("help")) {
        line.request = CommandLine::Request::Help;
        return line;
    }
    if (parser.isSet("version")) {
        line.request = CommandLine::Request::Version;
        return line;
    }
    // Error is assumed, and only the last branch turns it into Run. The branches are tried in
    // order, so of several faults the first one found is reported.
    line.request = CommandLine::Request::Error;
    if (!parsed) {
        line.error = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        line.error = "Unexpected argument '" + parser.positionalArguments().first() + "'.";
    } else if (parser.isSet("data") && parser.value("data").isEmpty()) {
        // An empty folder has to be refused here, because an empty dataOption means that the
        // option was not given.
        line.error = "--data needs a folder.";
    } else if (parser.isSet("data") && parser.isSet("user-data")) {
        line.error = "--data and --user-data each choose the data folder; give one of them.";
    } else {
        line.request = CommandLine::Request::Run;
        line.dataOption = parser.value("data");
        line.userData = parser.isSet("user-data");
    }
    return line;
}

QString helpText()
{
    QString text = "Usage: ferrowick [options]\n"
                   "A desktop tool for developers who work against an EOS node.\n\nOptions:\n";
    // Padding to 16 lines the descriptions up: "-h, --help" has 10 characters and gets 6 spaces. A
    // longer column would not be cut but would push its description to the right.
    for (const OptionText& option : optionTexts)
        text += "  " + optionColumn(option).leftJustified(16) + "  " + option.description + '\n';
    text += "\nEnvironment:\n"
            "  FERROWICK_DATA    The data folder when no option chooses one.\n\n"
            "Without --data, --user-data or FERROWICK_DATA the data folder is data/ under\n"
            "the working directory. A missing folder is made. The user's data folder is\n"
            "~/.local/share/ferrowick, or ferrowick in $XDG_DATA_HOME; the menu entry\n"
            "starts Ferrowick with it.\n";
    return text;
}

QString versionText()
{
    return QString("ferrowick ") + ferrowickVersion + '\n';
}
