// Which accounts are read to find the keys a node names as required, and
// when a key is refused: only keys listed in a declared permission's
// authority, or in those of the permissions it names, within the limits.
#include "Jobs/AuthorityTrace.h"
#include "Chain/NameRule.h"
#include "Jobs/Authorizations.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

const QString keyA = "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV";
const QString keyB = "EOS8frRbmLkLpVXEFn9Ab4pSuyeGNM8oorNCD7mRAh9EHs4yw8Zby";
// keyA in its other text form, as @wharfkit/antelope writes it.
const QString keyAK1 = "PUB_K1_6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5BoDq63";

// One permission of a get_account reply: keys and "actor@permission" levels.
QJsonObject permission(const QString& name, const QStringList& keys, const QStringList& levels)
{
    // Each weight and the threshold are 1, so any single key or level listed is enough. The cases
    // therefore turn on where a key is listed, not on how weights add up.
    QJsonArray keyList, accountList;
    for (const QString& key : keys)
        keyList.append(QJsonObject {{"key", key}, {"weight", 1}});
    for (const QString& level : levels) {
        // The level is cut at its first @: "bob@active" gives actor bob and permission active.
        const QJsonObject named {{"actor", level.section('@', 0, 0)}, {"permission", level.section('@', 1)}};
        accountList.append(QJsonObject {{"permission", named}, {"weight", 1}});
    }
    const QJsonObject authority {
        {"threshold", 1}, {"keys", keyList}, {"accounts", accountList}, {"waits", QJsonArray()}};
    return {{"perm_name", name}, {"parent", "owner"}, {"required_auth", authority}};
}

using Chain = QMap<QString, QJsonArray>;

} // namespace

// Plays the node's part by hand: a Chain maps each account to its permissions, and the tests feed
// these to the trace as it asks for accounts. No network or event loop is involved.
class AuthorityTraceTest : public QObject {
    Q_OBJECT

private slots:
    void traces_data();
    void traces();
    void declaredLevelsOfEachAction();
    void severalDeclared();
    void authorizationsRead_data();
    void authorizationsRead();
};

void AuthorityTraceTest::traces_data()
{
    QTest::addColumn<Chain>("chain");
    QTest::addColumn<QStringList>("required");
    // The accounts expected to be read, in order. The first entry has a second use: traces()
    // declares its active permission as the starting point, so this list must not be empty.
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QString>("refusal");

    // active holds keyA as PUB_K1_ text while the row requires the EOS form, so the row passes
    // only if the two texts count as one key.
    const Chain direct {{"alice", {permission("owner", {keyB}, {}), permission("active", {keyAK1}, {})}}};
    QTest::newRow("listed, in the other text form") << direct << QStringList {keyA} << QStringList {"alice"} << "";
    // keyB is listed by alice, but under owner, and only alice@active is declared. The message
    // prints keyA in its EOS form although the authority was built with the other one.
    QTest::newRow("only in the owner authority")
        << direct << QStringList {keyA, keyB} << QStringList {"alice"}
        << "The node named " + keyB + " as required, but the authority of alice@active (threshold 1; keys: " + keyA +
            " weight 1; accounts: none) does not list it, nor do the permissions it names";

    // alice@active names bob@active, which names alice@active again. With keyB the search succeeds
    // at bob; with keyA it finds nothing and must stop after reading each account once.
    const Chain nested {{"alice", {permission("active", {}, {"bob@active"})}},
        {"bob", {permission("active", {keyB}, {"alice@active"})}}};
    QTest::newRow("through a named permission") << nested << QStringList {keyB} << QStringList {"alice", "bob"} << "";
    QTest::newRow("a cycle ends") << nested << QStringList {keyA} << QStringList {"alice", "bob"}
                                  << "The node named " + keyA + " as required";

    // a0@active names a1@active, ... a7@active, which alone lists the key.
    Chain deep;
    for (int i = 0; i < 8; ++i) {
        // For i from 0 to 6 the permission names the next account and lists no key; a7 names
        // nobody and lists keyA.
        const QStringList next = i < 7 ? QStringList {QString("a%1@active").arg(i + 1)} : QStringList();
        deep.insert(QString("a%1").arg(i), {permission("active", i == 7 ? QStringList {keyA} : QStringList(), next)});
    }
    // The expected reads are a0 to a6. a7 is never asked for, so its key stays unseen and the
    // trace refuses.
    QStringList sevenDeep;
    for (int i = 0; i < 7; ++i)
        sevenDeep << QString("a%1").arg(i);
    QTest::newRow("deeper than nodes look") << deep << QStringList {keyA} << sevenDeep << "nor do the permissions";

    // i from 1 to 12 gives the letters b to m, so wide@active names the twelve accounts wb to wm,
    // none of which lists a key.
    QStringList many, tenRead {"wide"};
    for (int i = 1; i <= 12; ++i)
        many << QString("w%1@active").arg(QChar('a' + i));
    Chain wide {{"wide", {permission("active", {}, many)}}};
    for (int i = 1; i <= 12; ++i)
        wide.insert(QString("w%1").arg(QChar('a' + i)), {permission("active", {}, {})});
    // i stops at 9, giving wb to wj. With "wide" itself that makes ten accounts, and wk, wl and wm
    // are left unread.
    for (int i = 1; i < 10; ++i)
        tenRead << QString("w%1").arg(QChar('a' + i));
    QTest::newRow("at most ten accounts read")
        << wide << QStringList {keyA} << tenRead << "within the 10 accounts read";
}

void AuthorityTraceTest::traces()
{
    QFETCH(Chain, chain);
    QFETCH(QStringList, required);
    QFETCH(QStringList, reads);
    QFETCH(QString, refusal);
    AuthorityTrace trace({reads.first() + "@active"}, required);
    QStringList read;
    // The protocol of the trace: nextAccount names an account to read, addAccount hands in its
    // reply, and an empty name ends the exchange. Only then is refusal() asked for the verdict.
    for (QString account = trace.nextAccount(); !account.isEmpty(); account = trace.nextAccount()) {
        // Bounds the loop, so that a trace caught in a cycle fails the case instead of hanging the
        // run.
        QVERIFY2(read.size() < 50, "the trace does not end");
        read << account;
        trace.addAccount(account, {{"account_name", account}, {"permissions", chain.value(account)}});
    }
    QCOMPARE(read, reads);
    // An empty expectation needs its own exact comparison, because contains("") is true of any
    // text and would let a refusal pass.
    if (refusal.isEmpty())
        QCOMPARE(trace.refusal(), QString());
    else
        QVERIFY2(trace.refusal().contains(refusal), qPrintable(trace.refusal()));
}

void AuthorityTraceTest::declaredLevelsOfEachAction()
{
    Transaction transaction;
    Action first {TypeName("eosio.token"), TypeName("transfer")};
    first.setAuthorization(std::vector<std::string> {"alice@active"});
    Action second {TypeName("eosio.token"), TypeName("transfer")};
    second.setAuthorization(std::vector<std::string> {"bob@owner", "alice@active"});
    Action free {TypeName("eosio"), TypeName("noop")};
    free.setAuthorization(std::vector<std::string> {"carol@active"});
    transaction.context_free_actions = {free};
    transaction.actions = {first, second};
    // Levels of context-free actions come first, though that action was built last. The others
    // follow in the order declared, and the second alice@active is dropped because the first
    // action already named it.
    QCOMPARE(declaredLevels(transaction), QStringList({"carol@active", "alice@active", "bob@owner"}));
}

// Each declared permission is looked into, owner as any other: a key only
// owner lists counts when owner is declared.
void AuthorityTraceTest::severalDeclared()
{
    // keyB can come only from an owner permission and keyA, as alice@active is not declared, only
    // from bob@custom. Accepting both keys thus needs both declared permissions to be searched.
    const Chain chain {{"alice", {permission("owner", {keyB}, {}), permission("active", {keyA}, {})}},
        {"bob", {permission("owner", {keyB}, {}), permission("custom", {keyA}, {})}}};
    AuthorityTrace trace({"alice@owner", "bob@custom"}, {keyA, keyB});
    QStringList read;
    for (QString account = trace.nextAccount(); !account.isEmpty(); account = trace.nextAccount()) {
        read << account;
        trace.addAccount(account, {{"account_name", account}, {"permissions", chain.value(account)}});
    }
    QCOMPARE(read, QStringList({"alice", "bob"}));
    QCOMPARE(trace.refusal(), QString());
    QCOMPARE(trace.authority("bob@custom").keys, QStringList({keyA}));

    // The opposite case: alice lists keyA under active, but only owner is declared, so having the
    // account's whole reply at hand must not make the key count.
    AuthorityTrace ownerOnly({"alice@owner"}, {keyA});
    // The name returned is known to be alice and is dropped; the call keeps the order of asking
    // for an account before adding it.
    ownerOnly.nextAccount();
    ownerOnly.addAccount("alice", {{"account_name", "alice"}, {"permissions", chain.value("alice")}});
    QCOMPARE(ownerOnly.nextAccount(), QString());
    QVERIFY2(ownerOnly.refusal().contains("the authority of alice@owner (threshold 1; keys: " + keyB),
        qPrintable(ownerOnly.refusal()));
}

void AuthorityTraceTest::authorizationsRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QString>("problem");
    QTest::newRow("an account stands for its active permission") << "alice" << QStringList {"alice@active"} << "";
    QTest::newRow("owner") << "alice@owner" << QStringList {"alice@owner"} << "";
    QTest::newRow("a list, spaces around entries")
        << " alice ,bob@my.perm, carol1 " << QStringList {"alice@active", "bob@my.perm", "carol1@active"} << "";
    QTest::newRow("upper-case account") << "Alice" << QStringList()
                                        << "Permission \"Alice\" has \"A\" at character 1. " + nameRule;
    QTest::newRow("account before @") << "Alice@owner" << QStringList()
                                      << "In \"Alice@owner\", the account \"Alice\" has \"A\" at character 1. " +
            nameRule;
    QTest::newRow("permission after @") << "alice@Owner" << QStringList()
                                        << "In \"alice@Owner\", the permission \"Owner\" has \"O\" at character 1. " +
            nameRule;
    QTest::newRow("nothing after @") << "alice@" << QStringList()
                                     << "In \"alice@\", the permission \"\" is empty. " + nameRule;
    // Only the first @ separates, so the permission part is "owner@x". Positions count from 1
    // within that part, which puts the second @ at character 6.
    QTest::newRow("a second @") << "alice@owner@x" << QStringList()
                                << "In \"alice@owner@x\", the permission \"owner@x\" has \"@\" at character 6. " +
            nameRule;
    QTest::newRow("a space within a name")
        << "ali ce" << QStringList() << "Permission \"ali ce\" has \" \" at character 4. " + nameRule;
    QTest::newRow("empty") << "" << QStringList() << "Permission \"\" is empty. " + nameRule;
    QTest::newRow("an empty entry") << "alice,,bob" << QStringList()
                                    << "The permissions \"alice,,bob\" hold an empty entry: write actor or "
                                       "actor@permission between each pair of commas.";
    QTest::newRow("a trailing comma") << "alice," << QStringList()
                                      << "The permissions \"alice,\" hold an empty entry: write actor or "
                                         "actor@permission between each pair of commas.";
    // The two entries differ as typed. They clash only once "alice" has been widened to
    // alice@active, so duplicates are looked for after that step.
    QTest::newRow("one permission twice") << "alice, alice@active" << QStringList()
                                          << "The permissions \"alice, alice@active\" name alice@active twice: an "
                                             "action declares each authorization once.";
}

void AuthorityTraceTest::authorizationsRead()
{
    QFETCH(QString, typed);
    const Authorizations read = readAuthorizations(typed);
    // The problem text is compared in each row, the levels only where no problem is reported. The
    // empty lists in the failing rows are therefore placeholders, not expectations.
    QTEST(read.problem, "problem");
    if (read.problem.isEmpty())
        QTEST(read.levels, "levels");
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(AuthorityTraceTest)
#include "AuthorityTraceTest.moc"
