/*
 * Feeds private key texts to read_private_key_text and read_private_key_texts and compares each
 * reading with known values. A good text, in WIF or PVT_K1_ form, must give the fault none, the
 * key's WIF and its "EOS" public key; a bad one must give one particular fault and leave both
 * strings empty. Some bad texts break more than one rule, so the expected faults also fix the
 * order in which the reader judges them. The last test passes keys and faults mixed through the
 * array call and expects the readings the texts have singly.
 */
#include "Crypto/PrivateKeyText.h"

#include <QtTest>

// Lets the enum travel in a QVariant, which addColumn and QFETCH need for the "fault" column. It
// has to stand at global scope, ahead of that use.
Q_DECLARE_METATYPE(PrivateKeyFault)

// Private key texts as @wharfkit/antelope writes them (PrivateKey.toWif(),
// toString() and toPublic().toLegacyString()); the faulty texts were made
// with Python's hashlib and a Base58 encoder of the Bitcoin alphabet.
class PrivateKeyTextTest : public QObject {
    Q_OBJECT

private slots:
    void bothFormsReadAsOneKey_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("wif");
        QTest::addColumn<QByteArray>("publicKey");
        const QByteArray devWif = "5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";
        const QByteArray devPublic = "EOS6MWaLqTp0zw8cOAKjjuYJNhsMqeqR6Kf7AtbAlTCyGI7LNV6JL";
        const QByteArray wikiWif = "5HueCGU8rMjxEXxiPuD5BDku4MkFqeZyd4dZ1jvhTVqvbTLvyTJ";
        const QByteArray wikiPublic = "EOS6UUbAGbTLLWfY2gAc8XmjGBz2c7WT4fYB5r1L1aHDwAY88ujex";
        QTest::newRow("development key, WIF") << devWif << devWif << devPublic;
        // Same expected WIF as the row above: whichever form is read, the reading carries the key
        // as WIF.
        QTest::newRow("development key, PVT_K1")
            << QByteArray("PVD_M7_3daMm0tMcCTFMEFkHaBDWfFYHXnllsIBxnly9eED5XOjEeUt3V") << devWif << devPublic;
        QTest::newRow("wiki key, WIF") << wikiWif << wikiWif << wikiPublic;
        QTest::newRow("wiki key, PVT_K1")
            << QByteArray("PVV_C7_6Rgs10nyQfbPcCErlJ0O3awprAgIvcsWSuyDhjQpqJZvNgh61") << wikiWif << wikiPublic;
        // Keys whose payload starts with zero bytes (leading "1" digits), the
        // largest key, and two more: PrivateKey.from(text).toString() gives
        // each "PVT_K1_" text back.
        QTest::newRow("key 1, PVT_K1") << QByteArray("PVT_K1_1111111111111111111111111111111D8bqLH")
                                       << QByteArray("5HpHagT65TZzG1PH3CSu63k8DbpvD8s5ip4nEB3kEsreAnchuDf")
                                       << QByteArray("EOS5p78kHbL33Rn3JWkTWRE2B9uz6gy4r1KbfAKLNQGE3ovMBS5bu");
        // 255 still fits one byte, so 31 zero bytes lead as for key 1 and give 31 "1" digits. The
        // five bytes after them (key byte and checksum) take seven digits here but six for key 1,
        // so the length of a good text varies.
        QTest::newRow("key 255, PVT_K1") << QByteArray("PVT_K1_1111111111111111111111111111111VrqXp1K")
                                         << QByteArray("5HpHagT65TZzG1PH3CSu63k8DbpvD8s5ip4nEB3kEsrefTAtA4s")
                                         << QByteArray("EOS73DrQkRHoFqo44MNFJS3P4rUJLLNMYqFLduA9khBHPPucfyzes");
        // One leading zero byte, hence a single "1" after the prefix.
        QTest::newRow("key 00ff00ff..., PVT_K1")
            << QByteArray("PVT_K1_1SSmWfbir8Gq2iEX9VSGRHRaeq1NbiivrfciLLcRyRTmMmr28")
            << QByteArray("5Hpj2SxkgBR7XqQzGibPXKAQeBUkDWToSjvSqtP5rJq4dMrKfdq")
            << QByteArray("EOS71wqnmq3UAf5zN47mNgKsgGbzsx9sJREKZCvfmP3g2gKJWDabT");
        // The upper edge of the accepted range; the order itself, one higher, is refused in
        // faults_data.
        QTest::newRow("order of the curve less one, PVT_K1")
            << QByteArray("PVT_K1_2wkBET2rRgE8pahuaczxKbhPFFp7gb6Kvp7zHyaJMz1j8qE1M4")
            << QByteArray("5Kl4ltu9lxXFEbzxdx5l3PTkth9tGnXF3qpqYJ0HWTjuxek19vv")
            << QByteArray("EOS7krJyjdBTieurtDf38RBLmvq6iQcmgt7EjGZV4JFt4CQyumk8G");
        QTest::newRow("key c0ffee...deadbeef, PVT_K1")
            << QByteArray("PVT_K1_2TzvJMLNfNawKwPj7w2FqiyntFmrL7CLAJ4V8TqS8ttPNk1PRb")
            << QByteArray("5KHHVyoRT7waCLKfmKNvLtU71V5h4TyH3yMqiJWag1kXYy6ZEqw")
            << QByteArray("EOS8DeS8JNHSj1boes8FwNPs4NNPNXvnVXpfUg3KUK5gRkHsCNJJc");
        // In WIF the version byte 0x80 stands before the key, so the zero bytes of key 1 do not
        // show up as leading "1" digits.
        QTest::newRow("key 1, WIF") << QByteArray("5HpHagT65TZzG1PH3CSu63k8DbpvD8s5ip4nEB3kEsreAnchuDf")
                                    << QByteArray("5HpHagT65TZzG1PH3CSu63k8DbpvD8s5ip4nEB3kEsreAnchuDf")
                                    << QByteArray("EOS5p78kHbL33Rn3JWkTWRE2B9uz6gy4r1KbfAKLNQGE3ovMBS5bu");
    }

    void bothFormsReadAsOneKey()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, wif);
        QFETCH(QByteArray, publicKey);
        // The view carries its own length and borrows the bytes of text, which stays alive until
        // the function ends.
        const PrivateKeyReading reading =
            read_private_key_text(std::string_view(text.constData(), size_t(text.size())));
        // Compared first because a failed QCOMPARE leaves the function: an unexpected fault is
        // then reported by its name, not as a missing WIF.
        QCOMPARE(reading.fault, PrivateKeyFault::none);
        QCOMPARE(QByteArray(reading.wif.data(), int(reading.wif.size())), wif);
        QCOMPARE(QByteArray::fromStdString(reading.publicKey), publicKey);
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<PrivateKeyFault>("fault");
        QTest::newRow("empty") << QByteArray() << PrivateKeyFault::notBase58;
        // With the prefix taken off no digits are left, so this is the same case as the empty
        // text.
        QTest::newRow("prefix only") << QByteArray("PVT_K1_") << PrivateKeyFault::notBase58;
        // "O" and "_" are outside the Base58 alphabet, yet this row and the next two expect
        // wrongPrefix: the prefix is judged before the digits.
        QTest::newRow("public key text") << QByteArray("EOS6MWaLqTp0zw8cOAKjjuYJNhsMqeqR6Kf7AtbAlTCyGI7LNV6JL")
                                         << PrivateKeyFault::wrongPrefix;
        QTest::newRow("PUB_K1 public key")
            << QByteArray("PUV_V0_5XXoMiUi8za6zSCLrafEOPjdOgitE6Oc1NogSkWUcRH6PBYxi") << PrivateKeyFault::wrongPrefix;
        // The digits are those of the good development key; the curve named in the prefix is
        // enough to refuse it.
        QTest::newRow("R1 private key") << QByteArray("PVT_R1_2bfGi9rYsXQSXXTvJbDAPhHLQUojjaNLomdm3cEJ1XTzMqUt3V")
                                        << PrivateKeyFault::wrongPrefix;
        QTest::newRow("inner space") << QByteArray("5KQwrPbwdL6PhXujxW37FSSQZ1Jiws ST4cqQzDeyXtP79zkvFD3")
                                     << PrivateKeyFault::notBase58;
        // 33 key bytes and 4 checksum bytes make 37, exactly the size of a WIF (1 + 32 + 4), so
        // length cannot tell them apart. The first byte of a compressed public key is 2 or 3, not
        // 0x80.
        QTest::newRow("public key digits")
            << QByteArray("6MWaLqTp0zw8cOAKjjuYJNhsMqeqR6Kf7AtbAlTCyGI7LNV6JL") << PrivateKeyFault::wrongVersion;
        QTest::newRow("testnet version") << QByteArray("91gGn1HgSap6CbU12F6z3pJri26xzp7Ay1VW6NHCoEayNXwRpu2")
                                         << PrivateKeyFault::wrongVersion;
        // A byte 0x01 after the key marks the compressed form: 1 + 32 + 1 + 4 = 38 bytes, one too
        // many, under the right version byte.
        QTest::newRow("compressed-key WIF")
            << QByteArray("KwnSJtJeulXnusagc4VWT9GvgaBwYdbHoJ8JEUU3HzWbCfC23573") << PrivateKeyFault::wrongLength;
        // Dropping two digits divides the number by 58 * 58 = 3364, which leaves 36 bytes starting
        // with 9 instead of 0x80. The expected fault is still wrongLength, so length has to be
        // judged before version.
        QTest::newRow("WIF cut short") << QByteArray("5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvF")
                                       << PrivateKeyFault::wrongLength;
        // "4" follows "3" in the alphabet, so the decoded number grows by one. That alters the
        // checksum at its end, while length and version stay right.
        QTest::newRow("WIF, last digit changed")
            << QByteArray("5KHdeIpcoP6YrDanyK13MXCUA7CcdaAW1ilBdQpeNgM78kzfGN5") << PrivateKeyFault::wrongChecksum;
        QTest::newRow("PVT_K1, last digit changed")
            << QByteArray("PVD_M7_3daMm0tMcCTFMEFkHaBDWfFYHXnllsIBxnly9eED5XOjEeUt3W")
            << PrivateKeyFault::wrongChecksum;
        // A WIF decodes to 37 bytes, but the PVT_K1_ form has no version byte and holds 32 + 4 =
        // 36.
        QTest::newRow("WIF digits under the PVT_K1 prefix")
            << QByteArray("PVY_U4_3JGckNoddK3FiZyszB18HARKF2ZgxsMB0xhRvCkoSoA08uktHO1") << PrivateKeyFault::wrongLength;
        QTest::newRow("PVT_K1 with a character outside the alphabet")
            << QByteArray("PVP_Z9_6ctQv5lDbBVQSEDkDsTFWoBKDOrncvZBncuk4gFM2UQiNfQh18") << PrivateKeyFault::notBase58;
        // Four digits fewer take about 23 bits, nearly three bytes, off the 36.
        QTest::newRow("PVT_K1 cut short")
            << QByteArray("PVD_M7_3daMm0tMcCTFMEFkHaBDWfFYHXnllsIBxnly9eED5XOjEe") << PrivateKeyFault::wrongLength;
        // The prefix is matched with regard to case; the digits are again those of the good key.
        QTest::newRow("lower-case prefix")
            << QByteArray("pvc_o0_7elRy3pQzCVBLMSwXgDNClCLGHpjnnHOakhh5kKH1FGpLgZa5K") << PrivateKeyFault::wrongPrefix;
        // Length, version and checksum hold here, so the range of the key is what decides. Valid
        // keys run from 1 to the order of the curve less one.
        QTest::newRow("zero key") << QByteArray("5HoVdpX21VZoA4QW7QPc32n4DyylB4n0td6xXS7rDotmRtemzxV")
                                  << PrivateKeyFault::outOfRange;
        QTest::newRow("order of the curve, WIF")
            << QByteArray("5Kc1rpj0kkFISqbdqd4v7GFdev8jEhDJ6yvgGU5FSAphkhd081X") << PrivateKeyFault::outOfRange;
        QTest::newRow("order of the curve, PVT_K1")
            << QByteArray("PVM_N5_6qaGCZ1dFkP6fjcmfylbUvwJFEn6me7Phc0xHwaVBn2oRRGGL4") << PrivateKeyFault::outOfRange;
    }

    // Besides the fault itself, checks that a refused text leaves no WIF or public key behind that
    // a caller could take for a result.
    void faults()
    {
        QFETCH(QByteArray, text);
        QFETCH(PrivateKeyFault, fault);
        const PrivateKeyReading reading =
            read_private_key_text(std::string_view(text.constData(), size_t(text.size())));
        QCOMPARE(reading.fault, fault);
        QVERIFY(reading.wif.empty());
        QVERIFY(reading.publicKey.empty());
    }

    // Texts read together, keys and faults mixed, across the runs of keys
    // that share an inversion: each reading is what its text gives alone.
    void readManyAtOnce_data()
    {
        QTest::addColumn<int>("count");
        // 15, 16 and 17 lie around a multiple of 16, and 40 goes past two of them. By the stride
        // below, 40 texts hold 22 keys and 18 faults.
        for (int count : {1, 15, 16, 17, 40})
            QTest::addRow("%d texts", count) << count;
    }

    void readManyAtOnce()
    {
        QFETCH(int, count);
        struct Known {
            QByteArray text;
            PrivateKeyFault fault;
            QByteArray wif;
            QByteArray publicKey;
        };
        const QByteArray devWif = "5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";
        const QByteArray devPublic = "EOS6MWaLqTp0zw8cOAKjjuYJNhsMqeqR6Kf7AtbAlTCyGI7LNV6JL";
        // Four keys and three faults. The views made below point into the byte arrays held here,
        // so this table must outlive the call that reads them.
        const QVector<Known> known {
            {devWif, PrivateKeyFault::none, devWif, devPublic},
            {"5HoVdpX21VZoA4QW7QPc32n4DyylB4n0td6xXS7rDotmRtemzxV", PrivateKeyFault::outOfRange, {}, {}},
            {"PVV_C7_6Rgs10nyQfbPcCErlJ0O3awprAgIvcsWSuyDhjQpqJZvNgh61", PrivateKeyFault::none,
                "5HueCGU8rMjxEXxiPuD5BDku4MkFqeZyd4dZ1jvhTVqvbTLvyTJ",
                "EOS6UUbAGbTLLWfY2gAc8XmjGBz2c7WT4fYB5r1L1aHDwAY88ujex"},
            {"pvc_o0_7elRy3pQzCVBLMSwXgDNClCLGHpjnnHOakhh5kKH1FGpLgZa5K", PrivateKeyFault::wrongPrefix, {}, {}},
            {"5Kl4ltu9lxXFEbzxdx5l3PTkth9tGnXF3qpqYJ0HWTjuxek19vv", PrivateKeyFault::none,
                "5Kl4ltu9lxXFEbzxdx5l3PTkth9tGnXF3qpqYJ0HWTjuxek19vv",
                "EOS7krJyjdBTieurtDf38RBLmvq6iQcmgt7EjGZV4JFt4CQyumk8G"},
            {devWif.left(40), PrivateKeyFault::wrongLength, {}, {}},
            {"PVT_K1_1111111111111111111111111111111D8bqLH", PrivateKeyFault::none,
                "5HpHagT65TZzG1PH3CSu63k8DbpvD8s5ip4nEB3kEsreAnchuDf",
                "EOS5p78kHbL33Rn3JWkTWRE2B9uz6gy4r1KbfAKLNQGE3ovMBS5bu"},
        };
        std::vector<std::string_view> texts;
        QVector<Known> expected;
        // The first seven picks are 0, 3, 6, 2, 5, 1, 4. Adding i / 7 shifts the next round, which
        // starts at (21 + 1) % 7 = 1 and runs 1, 4, 0, 3, 6, 2, 5, so neighbours change between
        // rounds.
        for (int i = 0; i < count; ++i) {
            // A stride of 3 over the seven puts keys and faults in every order.
            const Known& one = known[(3 * i + i / 7) % known.size()];
            expected.append(one);
            texts.emplace_back(one.text.constData(), size_t(one.text.size()));
        }
        // Sized before the call: the function gets a bare pointer and a count, and writes one
        // reading per text into slots that must already exist.
        std::vector<PrivateKeyReading> readings {size_t(count)};
        read_private_key_texts(texts.data(), texts.size(), readings.data());
        // Results are matched by position, so a fault must keep its slot and not shift the keys
        // after it. Its expected strings are empty, which lets the same three comparisons serve
        // both kinds.
        for (int i = 0; i < count; ++i) {
            const PrivateKeyReading& reading = readings[size_t(i)];
            QCOMPARE(reading.fault, expected[i].fault);
            QCOMPARE(QByteArray(reading.wif.data(), int(reading.wif.size())), expected[i].wif);
            QCOMPARE(QByteArray::fromStdString(reading.publicKey), expected[i].publicKey);
        }
    }
};

QTEST_GUILESS_MAIN(PrivateKeyTextTest)
#include "PrivateKeyTextTest.moc"
