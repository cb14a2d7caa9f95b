/*
 * Feeds contract files and ABI texts, good and bad, to the deploy readers and compares the
 * resulting bytes or the refusal text. Expected ABI bytes come from a Node script for whole files,
 * and from a hand-built hex string for the lists that script cannot vouch for. Apart from that
 * hand-built case, the tests are driven by tables: a _data slot fills the rows and its partner
 * runs once for each. Refusals are matched by a part of their text. The paths of the Node program,
 * the script and the sample files are macros the build has to define.
 */
#include "Jobs/DeployFiles.h"
#include "Chain/AbiDigest.h"
#include "support/ScratchWorkingDir.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// What the Antelope library writes for the ABI in the file, as hex.
QByteArray antelopeAbiHex(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral(NODE_PROGRAM), {QStringLiteral(ANTELOPE_ABI_BYTES), QStringLiteral(DEVNODE_DIR), path});
    // A tool that does not start, takes over 30 seconds or exits with an error gives an empty
    // result, which the caller must reject before comparing.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
        qWarning("%s", tool.readAllStandardError().constData());
        return QByteArray();
    }
    // The output is compared as it stands with toHex(), so the script has to print lower-case hex
    // with no line break after it.
    return tool.readAllStandardOutput();
}

// Gives a text as the binary ABI stores it, a length and then the bytes: "no" becomes 02 6e6f. The
// length is written as one byte, which holds for texts of up to 127 bytes; longer ones need a
// length of several bytes.
QByteArray hexOfText(const QByteArray& text)
{
    return QByteArray::number(text.size(), 16).rightJustified(2, '0') + text.toHex();
}

} // namespace

// The files a deploy reads: the ABI's binary form against the Antelope
// library's, the lists the library leaves out, the ABI's own rules, and
// WebAssembly's magic number; each refusal names the file and why.
class DeployFilesTest : public QObject {
    Q_OBJECT

private slots:
    void abiBytesAreAntelopes_data();
    void abiBytesAreAntelopes();
    void errorMessagesAndExtensionsAreSent();
    void abiRulesRefused_data();
    void abiRulesRefused();
    void wasmMagicChecked_data();
    void wasmMagicChecked();
    void refusalNamesFile_data();
    void refusalNamesFile();
};

void DeployFilesTest::abiBytesAreAntelopes_data()
{
    QTest::addColumn<QString>("path");
    const QString devnode = QStringLiteral(DEVNODE_DIR) + "/abi/";
    QTest::newRow("system contract") << devnode + "eosio.abi.json";
    QTest::newRow("token") << devnode + "eosio.token.abi.json";
    QTest::newRow("msig") << devnode + "eosio.msig.abi.json";
    QTest::newRow("every built-in type, variants, action results") << QStringLiteral(ABI_TEST_DIR) + "/test.abi.json";
    QTest::newRow("bases, clauses, UTF-8 ricardian text") << QStringLiteral(DEPLOY_TEST_DIR) + "/hello.abi.json";
}

void DeployFilesTest::abiBytesAreAntelopes()
{
    QFETCH(QString, path);
    const DeployAbi read = readAbiFile(path);
    QVERIFY2(read.ok, qPrintable(read.problem));
    const QByteArray theirs = antelopeAbiHex(path);
    // Reports a failed tool here, apart from a real difference in the bytes.
    QVERIFY(!theirs.isEmpty());
    QCOMPARE(read.binary.toHex(), theirs);
    // Ties the bytes to be sent to the digest worked out from the model, so the two cannot drift
    // apart unnoticed.
    QCOMPARE(sha256Hex(read.binary), abiDigest(read.model));
}

// The library writes both lists empty; a node keeps what the ABI gives.
void DeployFilesTest::errorMessagesAndExtensionsAreSent()
{
    // The largest code is quoted because a JSON number held as a double is exact only up to 2^53.
    // The plain 7 shows that both spellings are accepted.
    const DeployAbi read = abiFromJsonText(R"({"version": "eosio::abi/1.1",
        "error_messages": [{"error_code": 7, "error_msg": "no"}, {"error_code": "18446744073709551615", "error_msg": ""}],
        "abi_extensions": [[1, "abcd"]]})");
    QVERIFY2(read.ok, qPrintable(read.problem));
    // After the version come five empty lists, one zero byte each. Then two error messages: code 7
    // as eight bytes, lowest first, with "no", and the largest code with an empty text. Then one
    // extension: tag 1 as 0100 and two bytes, abcd. The last two zeros are the empty lists of
    // variants and action results.
    const QByteArray expected = hexOfText("eosio::abi/1.1") + "0000000000" + "02" + "0700000000000000" +
        hexOfText("no") + "ffffffffffffffff" + "00" + "01" + "0100" + "02abcd" + "0000";
    QCOMPARE(read.binary.toHex(), expected);
    const AbiModelResult back = abiModelFromBinary(read.binary);
    QVERIFY2(back.ok, qPrintable(back.error));
    // Reading the bytes back and writing them again must give the same bytes, so the binary reader
    // has to keep both lists as well.
    QCOMPARE(abiBinary(back.model), read.binary);
}

void DeployFilesTest::abiRulesRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("problem");
    // A valid version for the rows below, so that each is refused for its own broken rule and not
    // for the version.
    const QByteArray v = R"("version": "eosio::abi/1.1")";
    QTest::newRow("not JSON") << QByteArray("{\"version\": ") << "it is not JSON";
    QTest::newRow("an array") << QByteArray("[]") << "not an object";
    QTest::newRow("no version") << QByteArray("{}") << "is not eosio::abi/1.x";
    QTest::newRow("structs not a list") << "{" + v + R"(, "structs": {}})"
                                        << "structs: expected an array";
    QTest::newRow("unknown field type") << "{" + v +
            R"(, "structs": [{"name": "s", "base": "", "fields": [{"name": "a", "type": "nosuch"}]}]})"
                                        << "unknown type \"nosuch\"";
    QTest::newRow("duplicate struct") << "{" + v +
            R"(, "structs": [{"name": "s", "base": "", "fields": []}, {"name": "s", "base": "", "fields": []}]})"
                                      << "type \"s\" is defined twice";
    QTest::newRow("missing base") << "{" + v + R"(, "structs": [{"name": "s", "base": "gone", "fields": []}]})"
                                  << "base \"gone\" is not a struct";
    // Each struct is the other's base, so a walk up the bases that did not watch for repeats would
    // never end.
    QTest::newRow("bases in a cycle") << "{" + v +
            R"(, "structs": [{"name": "a", "base": "b", "fields": []}, {"name": "b", "base": "a", "fields": []}]})"
                                      << "is its own base";
    QTest::newRow("alias cycle") << "{" + v +
            R"(, "types": [{"new_type_name": "x", "type": "y"}, {"new_type_name": "y", "type": "x"}]})"
                                 << "is an alias of itself";
    QTest::newRow("action of an unknown type")
        << "{" + v + R"(, "actions": [{"name": "go", "type": "nosuch", "ricardian_contract": ""}]})"
        << "action \"go\": unknown type";
    QTest::newRow("duplicate action") << "{" + v +
            R"(, "structs": [{"name": "s", "base": "", "fields": []}], "actions": [{"name": "go", "type": "s"}, {"name": "go", "type": "s"}]})"
                                      << "action \"go\" is defined twice";
    QTest::newRow("duplicate table") << "{" + v +
            R"(, "structs": [{"name": "s", "base": "", "fields": []}], "tables": [{"name": "t", "type": "s"}, {"name": "t", "type": "s"}]})"
                                     << "table \"t\" is defined twice";
    // Chain names are built from a to z, 1 to 5 and the dot. The capital R has no code of its own,
    // so the encoded name would be read back differently.
    QTest::newRow("table name the chain reads as another") << "{" + v +
            R"(, "structs": [{"name": "s", "base": "", "fields": []}], "tables": [{"name": "Rows", "type": "s"}]})"
                                                           << "table \"Rows\" is not a valid name";
    QTest::newRow("table of an unknown type") << "{" + v + R"(, "tables": [{"name": "t", "type": "nosuch"}]})"
                                              << "table \"t\": unknown type";
    QTest::newRow("duplicate error code") << "{" + v +
            R"(, "error_messages": [{"error_code": 1, "error_msg": "a"}, {"error_code": 1, "error_msg": "b"}]})"
                                          << "error code 1 is defined twice";
    // Unquoted, this number rounds to 2^64 as a double, one more than 64 bits can hold. The same
    // digits in quotes are accepted in errorMessagesAndExtensionsAreSent.
    QTest::newRow("error code a double cannot hold")
        << "{" + v + R"(, "error_messages": [{"error_code": 18446744073709551615, "error_msg": "a"}]})"
        << "expected an unsigned 64-bit integer";
    QTest::newRow("extension not a pair") << "{" + v + R"(, "abi_extensions": [[1]]})"
                                          << "expected a pair";
    // The range has to be checked before converting: turning a double this large into an integer
    // is undefined in C++.
    QTest::newRow("extension tag beyond 16 bits") << "{" + v + R"(, "abi_extensions": [[1e300, "ab"]]})"
                                                  << "expected a pair";
    // The length is even, so only the letters are wrong. QByteArray::fromHex skips such characters
    // without failing, so decoding alone would not reveal them.
    QTest::newRow("extension bytes not hex") << "{" + v + R"(, "abi_extensions": [[1, "xyz1"]]})"
                                             << "expected a pair";
}

void DeployFilesTest::abiRulesRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, problem);
    const DeployAbi read = abiFromJsonText(json);
    QVERIFY(!read.ok);
    QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
    // A refused ABI must not leave partly written bytes that a caller could send.
    QVERIFY(read.binary.isEmpty());
}

void DeployFilesTest::wasmMagicChecked_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // An empty problem marks bytes that must be accepted.
    QTest::addColumn<QString>("problem");
    // The size is given because the text starts with a zero byte; without it the array would end
    // there and be empty.
    QTest::newRow("empty module") << QByteArray("\0asm\1\0\0\0", 8) << QString();
    QTest::newRow("module with a section") << QByteArray("\0asm\1\0\0\0\0\4\3abc", 13) << QString();
    QTest::newRow("empty file") << QByteArray() << "it is empty";
    QTest::newRow("a zip") << QByteArray("PK\3\4rest") << "but with 50 4b 03 04";
    QTest::newRow("text form of WebAssembly") << QByteArray("(module)") << "magic number 00 61 73 6d";
    // The first four bytes are right here, so the length must be checked apart from the magic
    // number.
    QTest::newRow("magic only") << QByteArray("\0asm", 4) << "it is 4 bytes, shorter than a WebAssembly header (8)";
    // The version is four bytes, lowest first, so 2 reads 02 00 00 00.
    QTest::newRow("version 2") << QByteArray("\0asm\2\0\0\0", 8) << "its WebAssembly version is 02 00 00 00";
}

void DeployFilesTest::wasmMagicChecked()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const QString found = wasmProblem(bytes);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

void DeployFilesTest::refusalNamesFile_data()
{
    QTest::addColumn<bool>("asWasm");
    // Empty content means that no file is created, which gives the two missing-file rows.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // This row and the next give each reader a file meant for the other.
    QTest::newRow("an ABI chosen as code")
        << true << QByteArray("{\"version\": \"eosio::abi/1.1\"}") << "is not WebAssembly: it does not start with";
    QTest::newRow("code chosen as ABI") << false << QByteArray("\0asm\1\0\0\0", 8) << "is not an ABI: it is not JSON";
    QTest::newRow("missing code") << true << QByteArray() << "is not a file";
    QTest::newRow("missing ABI") << false << QByteArray() << "is not a file";
}

void DeployFilesTest::refusalNamesFile()
{
    QFETCH(bool, asWasm);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const ScratchWorkingDir folder;
    const QString path = folder.path("contract.file");
    if (!content.isEmpty()) {
        // The block's end closes the file and writes out its buffer; still open, it could look
        // empty to the reader below.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QString problem = asWasm ? readWasmFile(path).problem : readAbiFile(path).problem;
    // The message must open with the full path, so the reason alone is not enough.
    QVERIFY2(problem.startsWith(path + " " + reason), qPrintable(problem));
}

// No window is needed, so this runs without a display; QProcess still gets the core application
// object.
QTEST_GUILESS_MAIN(DeployFilesTest)
#include "DeployFilesTest.moc"
