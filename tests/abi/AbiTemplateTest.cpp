/*
 * Checks the text abiActionTemplate writes for an action, and that the text can be used as input
 * to abiPackAction. initTestCase fills the shared hash of ABIs first, and the tests look their ABI
 * up there by name. The table-driven test compares each template on one line, parses it and packs
 * it. The remaining tests fix the exact indentation, the size limit against ABIs that explodingAbi
 * generates, and the answer for an unknown action.
 */
#include "Chain/AbiTemplate.h"
#include "AbiFixtures.h"
#include "Chain/AbiSerializer.h"

#include <QtTest>

using namespace AbiFixtures;

namespace {
// The template on one line, its fields still in the order written.
QString oneLine(const QString& text)
{
    // Works on the text because parsing it into a QJsonObject would sort the keys and lose the
    // order under test.
    QStringList lines = text.split('\n');
    for (QString& line : lines)
        line = line.trimmed();
    // Matches only a quote, colon and space together, so the space in "0.0000 SYS" and the colons
    // in times stay: "quantity": "0.0000 SYS" becomes "quantity":"0.0000 SYS".
    return lines.join(QString()).replace("\": ", "\":");
}
} // namespace

class AbiTemplateTest : public QObject {
    Q_OBJECT

private:
    // Keyed by the names in the "abi" column. Looking up a name that initTestCase did not load
    // would insert a default Abi instead of failing.
    QHash<QString, Abi> abis;

private slots:
    void initTestCase()
    {
        for (const QString& name : QStringList {"token", "template"}) {
            const AbiLoad loaded = Abi::fromJson(QJsonDocument::fromJson(readFile(abiPath(name))).object());
            // A failure here makes Qt Test skip the test functions, so none of them runs with an
            // ABI missing.
            QVERIFY2(loaded.ok, qPrintable(name + ": " + loaded.error));
            abis.insert(name, loaded.abi);
        }
    }

    // Each template is JSON (expected with ' for ") with the fields in the contract's order, and
    // packs as it stands unless it holds a key, which must be filled in.
    void templates_data()
    {
        QTest::addColumn<QString>("abi");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");
        // Empty when the template must pack as written, otherwise the start of the error packing
        // must give.
        QTest::addColumn<QString>("packError");
        QTest::newRow("eosio.token transfer") << "token"
                                              << "transfer"
                                              << "{'from':'','to':'','quantity':'0.0000 SYS','memo':''}"
                                              << "";
        // The expected order is not alphabetical, so a template that had passed through a
        // QJsonObject would come out as active, id, owner and fail.
        QTest::newRow("base fields first, through an alias") << "template"
                                                             << "withbase"
                                                             << "{'owner':'','id':0,'active':false}"
                                                             << "";
        QTest::newRow("nested struct through an alias")
            << "template"
            << "nested"
            << "{'label':'','inner':{'quantity':'0.0000 SYS','until':'1970-01-01T00:00:00'}}"
            << "";
        QTest::newRow("arrays, also through an alias") << "template"
                                                       << "lists"
                                                       << "{'names':[],'inners':[],'owners':[]}"
                                                       << "";
        QTest::newRow("optionals and a binary extension") << "template"
                                                          << "maybe"
                                                          << "{'note':null,'inner':null,'later':null}"
                                                          << "";
        // A variant is written as a pair of type name and value. The first field shows that a
        // struct alternative gets its own nested template.
        QTest::newRow("variants name their first alternative")
            << "template"
            << "choose"
            << "{'inner_first':['inner',{'quantity':'0.0000 SYS','until':'1970-01-01T00:00:00'}],"
               "'number_first':['uint16',0]}"
            << "";
        // Choosing the struct again would nest the template in itself without end.
        QTest::newRow("a variant that would hold the struct it is in takes the next") << "template"
                                                                                      << "loop"
                                                                                      << "{'child':['uint8',0]}"
                                                                                      << "";
        // The + operators bind tighter than <<, so the pieces around the 128 zeros join into one
        // value for the "expected" column.
        QTest::newRow("every other built-in type")
            << "template"
            << "plain"
            << "{'b':false,'i8':0,'u16':0,'i32':0,'u64':0,'i128':0,'vi':0,'vu':0,'f32':0,'f64':0,"
               "'f128':'0x00000000000000000000000000000000','tp':'1970-01-01T00:00:00.000',"
               "'tps':'1970-01-01T00:00:00','bt':'2000-01-01T00:00:00.000','n':'','by':'','s':'',"
               "'c160':'0000000000000000000000000000000000000000',"
               "'c256':'0000000000000000000000000000000000000000000000000000000000000000',"
               "'c512':'" +
                QString(128, '0') +
                "','sc':'SYS','sym':'4,SYS','a':'0.0000 SYS','ea':{'quantity':'0.0000 SYS','contract':''}}"
            << "";
        // The template is still valid JSON. Only packing fails, with an error that starts with the
        // name of the first field.
        QTest::newRow("keys are left to fill in") << "template"
                                                  << "keys"
                                                  << "{'key':'','sig':''}"
                                                  << "key";
        QTest::newRow("no fields") << "template"
                                   << "empty"
                                   << "{}"
                                   << "";
    }

    void templates()
    {
        QFETCH(QString, abi);
        QFETCH(QString, action);
        QFETCH(QString, expected);
        QFETCH(QString, packError);
        // Works on whole rows because no expected text contains a single quote of its own.
        expected.replace('\'', '"');
        const QString text = abiActionTemplate(abis[abi], action).text;
        QCOMPARE(oneLine(text), expected);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        // A parse error leaves a null document, which is not an object, so this catches malformed
        // text as well as a wrong top-level type.
        QVERIFY2(document.isObject(), qPrintable(error.errorString()));
        const AbiPacked packed = abiPackAction(abis[abi], action, document.object());
        if (packError.isEmpty())
            QVERIFY2(packed.ok, qPrintable(packed.error));
        else
            QVERIFY2(!packed.ok && packed.error.startsWith(packError), qPrintable(packed.error));
    }

    // Indented as Qt indents JSON, so it reads like the replies beside it.
    void indentedText()
    {
        // Compared without oneLine, so spacing counts: four spaces a level, and no newline after
        // the last brace, unlike QJsonDocument's own indented output.
        QCOMPARE(abiActionTemplate(abis["template"], "nested").text,
            QString("{\n"
                    "    \"label\": \"\",\n"
                    "    \"inner\": {\n"
                    "        \"quantity\": \"0.0000 SYS\",\n"
                    "        \"until\": \"1970-01-01T00:00:00\"\n"
                    "    }\n"
                    "}"));
    }

    // 2^30 leaves from 3 KB of ABI: refused once the text passes the limit.
    void explodingTypesRefused()
    {
        const AbiActionTemplate made = abiActionTemplate(explodingAbi(30, "uint8"), "boom");
        QCOMPARE(made.text, QString());
        QCOMPARE(made.error,
            QString("The template of action \"boom\" would be more than 1048576 characters: its types nest too many "
                    "fields to write out."));
        // The same shape with 8 levels has 2^8 = 256 leaves and must be accepted, so the refusal
        // above comes from size and not from the shape.
        QVERIFY(abiActionTemplate(explodingAbi(8, "uint8"), "boom").error.isEmpty());
    }

    // Around the limit a template is written whole within it, or refused.
    void templateWithinLimit_data()
    {
        QTest::addColumn<int>("levels");
        // From 2^10 = 1024 to 2^18 = 262144 leaves. A limit of 1048576 characters allows 1024
        // characters a leaf in the first row and only 4 in the last.
        for (int levels = 10; levels <= 18; ++levels)
            QTest::addRow("%d levels", levels) << levels;
    }

    void templateWithinLimit()
    {
        QFETCH(int, levels);
        const AbiActionTemplate made = abiActionTemplate(explodingAbi(levels, "uint8"), "boom");
        // Either outcome passes, so the level where refusal starts is not fixed here. What fails
        // is a text over the limit, or a partial text returned along with an error.
        if (made.error.isEmpty())
            QVERIFY2(made.text.size() <= ABI_MAX_TEMPLATE_CHARS, qPrintable(QString::number(made.text.size())));
        else
            QVERIFY(made.text.isEmpty());
    }

    void unknownActionHasNone() { QCOMPARE(abiActionTemplate(abis["token"], "nope").text, QString()); }
};

QTEST_GUILESS_MAIN(AbiTemplateTest)
#include "AbiTemplateTest.moc"
