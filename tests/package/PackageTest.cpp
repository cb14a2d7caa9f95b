/*
 * Makes and unpacks the package once in initTestCase, then checks the unpacked tree, the package's
 * dependencies and how the program behaves when started from that tree. The cases share deb and
 * root, which are set there, and one scratch folder. Commands that end by themselves go through
 * run; makesChosenFolder handles its own process, because the program it starts keeps running. The
 * cases about data folders give each row a working folder of its own and an environment cleared of
 * the tester's settings.
 */
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The Debian package as a user gets it: made by CPack from this build,
// unpacked with dpkg-deb into a scratch folder, its program run from there.
class PackageTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before the cases and skips them all if it fails, so they can rely on deb
    // and root.
    void initTestCase();
    void holdsOnlyTheProgramsFiles();
    void readmeLinksResolve();
    void dependsOnRuntime_data();
    void dependsOnRuntime();
    void iconsHaveTheirSizes();
    void menuEntryIsValid();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void makesChosenFolder_data();
    void makesChosenFolder();
    void refusesFolderItCannotMake_data();
    void refusesFolderItCannotMake();

private:
    // An exit code of -1 stands for a program that did not start, crashed or ran out of time. It
    // matches none of the codes the cases expect.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
        const QString& workingFolder = QString());
    QProcessEnvironment desktopless() const;
    QString program() const { return root + "/usr/bin/ferrowick"; }
    // A fresh folder in the scratch one, holding the file "blocker".
    QString freshFolder(const QString& name);

    QTemporaryDir scratch;
    QString deb;
    QString root;
};

namespace {

// Used both for the list of expected files and for the check of the pictures, so a size added to
// the package has to be added here.
const QList<int> iconSizes {16, 22, 24, 32, 48, 64, 128, 256};

// Hidden and system entries are included so that stray ones show up. Folders themselves are not
// listed. The iterator promises no order, so the result is sorted for comparing with a sorted
// list.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The files a Markdown text links to by a relative path: no site, no anchor.
QStringList readmeLinks(const QString& readme)
{
    // A file that cannot be read gives no links; readmeLinksResolve notices by asking for one it
    // knows.
    QFile file(readme);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList links;
    // Takes what stands between "](" and ")", so pictures match as well as links. A colon or a #
    // inside prevents the match: "](docs/a.png)" gives docs/a.png, while "](docs/a.md#part)" gives
    // nothing.
    QRegularExpressionMatchIterator it =
        QRegularExpression("\\]\\(([^)#:]+)\\)").globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext())
        links << it.next().captured(1);
    links.removeDuplicates();
    return links;
}

} // namespace

// Runs a program to its end and collects its output. Without a working folder it runs in the
// scratch one, so nothing lands where the test was started.
PackageTest::Run PackageTest::run(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment, const QString& workingFolder)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder.isEmpty() ? scratch.path() : workingFolder);
    process.start(program, arguments);
    Run result;
    // Also false when the program could not be started; either way the result keeps its -1 and
    // empty texts.
    if (!process.waitForFinished(180000)) {
        process.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        process.waitForFinished();
        return result;
    }
    // After a crash the exit code means nothing, so it is replaced by -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QProcessEnvironment PackageTest::desktopless() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Takes out the tester's display and own data folder, which would otherwise decide the
    // outcome.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "FERROWICK_DATA"})
        environment.remove(name);
    // Moves the user's data folder into the scratch one. It is only named here, not made, so its
    // existence later shows that something used it.
    environment.insert("XDG_DATA_HOME", scratch.filePath("xdg"));
    return environment;
}

// The callers name the folder after their data row. The tags of both cases have to differ, or one
// row would find what another left.
QString PackageTest::freshFolder(const QString& name)
{
    const QString folder = scratch.filePath(name);
    QDir().mkpath(folder);
    // A plain file, so that no folder can be made at or below its path.
    QFile blocker(folder + "/blocker");
    blocker.open(QIODevice::WriteOnly);
    return folder;
}

void PackageTest::initTestCase()
{
    QVERIFY(scratch.isValid());
    const QString out = scratch.filePath("out");
    const Run cpack = run(FERROWICK_CPACK, {"--config", FERROWICK_CPACK_CONFIG, "-G", "DEB", "-B", out},
        QProcessEnvironment::systemEnvironment());
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
    const QStringList debs = QDir(out).entryList({"*.deb"}, QDir::Files);
    // Exactly one package, under its full name: a second one or another version fails here.
    QCOMPARE(debs, QStringList {QString("ferrowick_%1_amd64.deb").arg(FERROWICK_VERSION)});
    deb = out + '/' + debs.first();
    root = scratch.filePath("root");
    // Unpacks the files without installing them, so it needs no root rights and runs no package
    // scripts.
    const Run unpack = run("dpkg-deb", {"-x", deb, root}, QProcessEnvironment::systemEnvironment());
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
}

void PackageTest::holdsOnlyTheProgramsFiles()
{
    QStringList expected {"usr/bin/ferrowick", "usr/share/applications/ferrowick.desktop",
        "usr/share/doc/ferrowick/README.md", "usr/share/doc/ferrowick/copyright"};
    // Both %1 take the same number: 48 gives the folder 48x48.
    for (int size : iconSizes)
        expected << QString("usr/share/icons/hicolor/%1x%1/apps/ferrowick.png").arg(size);
    // What the README links to is expected along with it, so a newly linked page has to be shipped
    // but needs no change here.
    for (const QString& linked : readmeLinks(root + "/usr/share/doc/ferrowick/README.md"))
        expected << "usr/share/doc/ferrowick/" + linked;
    expected.sort();
    // A link to a file already listed above would otherwise be expected twice.
    expected.removeDuplicates();
    // Compares the whole lists, so a stray file fails as well as a missing one.
    QCOMPARE(filesUnder(root), expected);
    QVERIFY(QFileInfo(program()).isExecutable());
}

// Every picture and page the installed README links to is in the package.
void PackageTest::readmeLinksResolve()
{
    const QString doc = root + "/usr/share/doc/ferrowick";
    const QStringList links = readmeLinks(doc + "/README.md");
    // Without a link known to be there, an empty list would pass the loop below unnoticed.
    QVERIFY(links.contains("docs/push-954x740.png"));
    for (const QString& linked : links)
        QVERIFY2(QFileInfo(doc + '/' + linked).isFile(), qPrintable(linked + " is linked but not shipped"));
}

// The libraries with their versions, and the fonts the window is drawn in
// (without them Qt draws in whatever face the system has, or none).
void PackageTest::dependsOnRuntime_data()
{
    QTest::addColumn<QString>("dependency");
    // The prefix asks for some minimum version without fixing which. The space after the name
    // keeps a longer package name from matching.
    for (const char* package : {"libqt5core5a", "libqt5gui5", "libqt5widgets5", "libqt5network5", "libc6",
             "libqt5keychain1", "libqt5dbus5", "libsecret-1-0"})
        QTest::newRow(package) << QString(package) + " (>= ";
    // Alternatives are one entry of the field, which is split only at commas, so they have to
    // appear in this order.
    QTest::newRow("Liberation Sans") << "fonts-liberation2 | fonts-liberation";
    QTest::newRow("DejaVu Sans") << "fonts-dejavu-core";
}

void PackageTest::dependsOnRuntime()
{
    QFETCH(QString, dependency);
    const Run field = run("dpkg-deb", {"-f", deb, "Depends"}, QProcessEnvironment::systemEnvironment());
    QCOMPARE(field.exitCode, 0);
    const QStringList depends = field.out.trimmed().split(QRegularExpression(",\\s*"));
    bool found = false;
    for (const QString& listed : depends)
        found = found || listed.startsWith(dependency);
    QVERIFY2(found, qPrintable(field.out));
}

void PackageTest::iconsHaveTheirSizes()
{
    for (int size : iconSizes) {
        const QImage icon(QString("%1/usr/share/icons/hicolor/%2x%2/apps/ferrowick.png").arg(root).arg(size));
        // A picture that failed to load has size 0x0 and fails here, before any pixel is read.
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        // The logo fills the middle; the padding of the square is clear.
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    }
}

void PackageTest::menuEntryIsValid()
{
    const QString entry = root + "/usr/share/applications/ferrowick.desktop";
    const Run validate = run("desktop-file-validate", {entry}, QProcessEnvironment::systemEnvironment());
    QCOMPARE(validate.exitCode, 0);
    // The validator can print warnings and still exit with 0, so its output has to be empty too.
    QCOMPARE(validate.out + validate.err, QString());
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Compares whole lines, so a further argument after the option fails.
    QVERIFY(lines.contains("Exec=ferrowick --user-data"));
    QVERIFY(lines.contains("Icon=ferrowick"));
}

void PackageTest::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("shows");
    const QString version = QString("ferrowick %1\n").arg(FERROWICK_VERSION);
    QTest::newRow("--version") << "--version" << QStringList {version};
    QTest::newRow("-v") << "-v" << QStringList {version};
    QTest::newRow("--help") << "--help"
                            << QStringList {
                                   "Usage: ferrowick [options]", "--data DIR", "--user-data", "FERROWICK_DATA"};
}

// With no display and no platform chosen, a program that set up its window first would fail. These
// options therefore have to be answered before that.
void PackageTest::answersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QStringList, shows);
    const Run answer = run(program(), {option}, desktopless());
    QCOMPARE(answer.exitCode, 0);
    QCOMPARE(answer.err, QString());
    for (const QString& text : shows)
        QVERIFY2(answer.out.contains(text), qPrintable(answer.out));
}

void PackageTest::makesChosenFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The value for FERROWICK_DATA; empty leaves the variable unset.
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("folder");
    // Neither a nor a/b exists yet, so the parent has to be made as well.
    QTest::newRow("--data") << QStringList {"--data", "a/b"} << ""
                            << "a/b";
    QTest::newRow("FERROWICK_DATA") << QStringList {} << "e/f"
                                    << "e/f";
    // Had the variable won, e would appear instead of a.
    QTest::newRow("--data over FERROWICK_DATA") << QStringList {"--data", "a"} << "e"
                                                << "a";
    // With nothing chosen, the program makes data in its working folder.
    QTest::newRow("working folder") << QStringList {} << ""
                                    << "data";
}

// The program keeps running once started; the folder made is what shows from
// outside which one it chose, and nothing else may appear but the folder's
// lock file.
void PackageTest::makesChosenFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, folder);
    const QString work = freshFolder(QTest::currentDataTag());
    QProcessEnvironment env = desktopless();
    // Lets the window open without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!environment.isEmpty())
        env.insert("FERROWICK_DATA", environment);
    QProcess ferrowick;
    ferrowick.setProcessEnvironment(env);
    ferrowick.setWorkingDirectory(work);
    ferrowick.start(program(), arguments);
    QVERIFY(ferrowick.waitForStarted());
    // Ends as soon as the folder is there, or the program has given up, instead of sitting out the
    // 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo(work + '/' + folder).isDir() || ferrowick.state() == QProcess::NotRunning, 20000);
    // Noted before the kill, after which the two endings could not be told apart.
    const bool stillRunning = ferrowick.state() == QProcess::Running;
    ferrowick.kill();
    ferrowick.waitForFinished();
    QVERIFY2(stillRunning, ferrowick.readAllStandardError().constData());
    // A killed program cannot tidy up, so its lock file is still there to be listed.
    QStringList expected {"blocker", folder + "/.ferrowick.lock"};
    expected.sort();
    QCOMPARE(filesUnder(work), expected);
    QStringList folders;
    QDirIterator it(work, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(work).relativeFilePath(it.next());
    // One folder for each level of the path and no other: a/b has one slash and so two folders, a
    // and a/b, while data has just one.
    QVERIFY2(folders.contains(folder) && folders.size() == folder.count('/') + 1, qPrintable(folders.join(' ')));
}

void PackageTest::refusesFolderItCannotMake_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("named");
    QTest::newRow("--data under a file") << QStringList {"--data", "blocker/d"} << ""
                                         << "blocker/d";
    // Here the path itself is the file, not something below it.
    QTest::newRow("--data a file") << QStringList {"--data", "blocker"} << ""
                                   << "blocker";
    QTest::newRow("FERROWICK_DATA under a file") << QStringList {} << "blocker/e"
                                                 << "blocker/e";
}

void PackageTest::refusesFolderItCannotMake()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, named);
    const QString work = freshFolder(QTest::currentDataTag());
    QProcessEnvironment env = desktopless();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!environment.isEmpty())
        env.insert("FERROWICK_DATA", environment);
    // Unlike in makesChosenFolder, the program is expected to end by itself, so run can wait for
    // it.
    const Run refused = run(program(), arguments, env, work);
    QCOMPARE(refused.exitCode, 1);
    // The folder was given relative to the working folder, but the message has to name it in full.
    QVERIFY2(refused.err.contains("ferrowick: cannot use the data folder " + work + '/' + named + ": "),
        qPrintable(refused.err));
    QCOMPARE(refused.out, QString());
    // A refusal leaves nothing behind, not even part of the path.
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList {"blocker"});
    // Nor may the program turn to the user's data folder instead. The scratch folder is shared, so
    // this also needs the cases before it to have left that folder unmade.
    QVERIFY(!QFileInfo::exists(scratch.filePath("xdg")));
}

// The test itself opens no window, so it needs no display; QImage works without one.
QTEST_GUILESS_MAIN(PackageTest)
#include "PackageTest.moc"
