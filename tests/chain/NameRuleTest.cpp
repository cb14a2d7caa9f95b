/*
 * Runs nameProblem over sample texts and compares the complete message it returns, not just
 * whether it refuses. A row in names_data holds a text and the middle part of the message expected
 * for it, where an empty part marks a text that must be accepted. Qt Test calls names once per
 * row, which fetches its values with QFETCH.
 */
#include "Chain/NameRule.h"

#include <QtTest>

// Which texts are names the chain reads back as written, and what the
// message says of the others. The accepted rows read back unchanged through
// the Antelope library's Name; those it can read but that are refused here
// (a 13th character past j, a trailing dot, 14 characters) do not.
class NameRuleTest : public QObject {
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("account") << "eosio.token"
                                 << "";
        QTest::newRow("one letter") << "a"
                                    << "";
        QTest::newRow("two letters, as actions may be") << "hi"
                                                        << "";
        QTest::newRow("leading and inner dots") << ".a..b"
                                                << "";
        QTest::newRow("12 characters") << "abcdefghijkl"
                                       << "";
        // Twelve characters of 5 bits take 60 of a name's 64 bits, so a 13th has 4 left: 16
        // symbols, the dot, 1 to 5 and a to j. The letter j is the last that fits.
        QTest::newRow("13th is j") << "abcdefghijklj"
                                   << "";
        QTest::newRow("13th is 5") << "abcdefghijkl5"
                                   << "";
        QTest::newRow("empty") << ""
                               << "is empty";
        QTest::newRow("upper case") << "Eosio"
                                    << "has \"E\" at character 1";
        // Positions count from 1: the 6 is at index 3 of the text and is reported as character 4.
        QTest::newRow("digit 6") << "abc6"
                                 << "has \"6\" at character 4";
        QTest::newRow("digit 0") << "a0"
                                 << "has \"0\" at character 2";
        QTest::newRow("space") << "eosio token"
                               << "has \" \" at character 6";
        QTest::newRow("hyphen") << "ab-c"
                                << "has \"-\" at character 3";
        // The 13th character, m, is past j as well, but the message must name the length.
        QTest::newRow("14 characters") << "abcdefghijklmn"
                                       << "has 14 characters";
        QTest::newRow("13th is k") << "abcdefghijklk"
                                   << "has \"k\" as its 13th character";
        QTest::newRow("13th is z") << "zzzzzzzzzzzzz"
                                   << "has \"z\" as its 13th character";
        QTest::newRow("trailing dot") << "abc."
                                      << "ends in a dot";
        // The dot fits the 4 bits, but it encodes as zero bits, like no character at all, so
        // reading back would drop it.
        QTest::newRow("13th is a dot") << "abcdefghijkl."
                                       << "ends in a dot";
    }

    void names()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        const QString message = nameProblem("Contract action", text);
        if (problem.isEmpty()) {
            QCOMPARE(message, QString());
            return;
        }
        QCOMPARE(message, QString("Contract action \"%1\" %2. %3").arg(text, problem, nameRule));
    }
};

QTEST_GUILESS_MAIN(NameRuleTest)
#include "NameRuleTest.moc"
