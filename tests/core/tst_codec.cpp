// The stored password form, digit-only keys and password hashes: no database.
#include "EncodeModule.h"
#include "Module1.h"
#include "Passwords.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QtTest>

class TestCodec : public QObject {
    Q_OBJECT
private slots:
    // Each stored form is the Base64 of the text's UTF-16 units, low byte first, followed by one
    // zero byte, as decodeGivesTheBytes shows for "abc".
    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("abc") << "abc" << "YQBiAGMAAA==";
        QTest::newRow("empty") << "" << "AA==";
        QTest::newRow("non-Latin through its UTF-16 unit") << QString(QChar(0x20AC)) << "rCAA"; // 0xAC 0x20 0x00
        QTest::newRow("blank kept") << " a" << "IABhAAA=";
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(EncodeBase64(text), stored);
        const QByteArray bytes = DecodeBase64(stored);
        // Example: "abc" is 3 units, so 3 * 2 + 1 = 7 bytes; the empty text is the zero byte
        // alone.
        QCOMPARE(bytes.size(), text.size() * 2 + 1);
        QCOMPARE(bytes.back(), '\0');
        QCOMPARE(TextFromDecoded(bytes), text);
    }

    void decodeGivesTheBytes()
    {
        QCOMPARE(DecodeBase64("YQBiAGMAAA=="), QByteArray("a\0b\0c\0\0", 7));
        QCOMPARE(DecodeBase64("AA=="), QByteArray(1, '\0'));
    }

    // 28 characters make 28 * 2 + 1 = 57 bytes, a multiple of 3, so Base64 needs 57 / 3 * 4 = 76
    // characters and no "=" padding.
    void twentyEightCharactersFillSeventySixWithoutPadding()
    {
        const QString text(28, QLatin1Char('x'));
        const QString stored = EncodeBase64(text);
        QCOMPARE(stored.size(), 76);
        QVERIFY(!stored.endsWith(QLatin1Char('=')));
        QCOMPARE(DecodeBase64(stored).size(), 57);
    }

    // 40 characters give 81 bytes and 108 Base64 characters; a CR LF goes after the 76th character
    // and a bare LF at 20, and the decoder must pass over both.
    void decoderSkipsLineBreaks()
    {
        const QString text(40, QLatin1Char('p'));
        QString stored = EncodeBase64(text);
        stored.insert(76, QLatin1String("\r\n"));
        stored.insert(20, QLatin1String("\n"));
        QCOMPARE(TextFromDecoded(DecodeBase64(stored)), text);
    }

    // Each row breaks one rule: a character outside the Base64 alphabet, a length of 11 that is
    // not a multiple of 4, "=" before the end, and a non-ASCII character.
    void decoderRefusesGarbage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("bad character") << "YQB*AGMAAA==";
        QTest::newRow("length") << "YQBiAGMAAA=";
        QTest::newRow("padding inside") << "AA==YQBi";
        QTest::newRow("non-ASCII") << QString::fromUtf8("YQBiAGMAAA\u00e9=");
    }
    void decoderRefusesGarbage()
    {
        QFETCH(QString, stored);
        // Every such input must throw std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DecodeBase64(stored));
    }

    // Digits, 8 (Backspace) and 13 (Enter) pass unchanged; every other key code, Tab and Escape
    // included, becomes 0.
    void digitKeyFilter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("7") << int('7') << int('7');
        QTest::newRow("0") << int('0') << int('0');
        QTest::newRow("9") << int('9') << int('9');
        QTest::newRow("Backspace") << 8 << 8;
        QTest::newRow("Enter") << 13 << 13;
        QTest::newRow(".") << int('.') << 0;
        QTest::newRow("-") << int('-') << 0;
        QTest::newRow("blank") << int(' ') << 0;
        QTest::newRow("letter") << int('a') << 0;
        QTest::newRow("Tab") << 9 << 0;
        QTest::newRow("Escape") << 27 << 0;
    }
    void digitKeyFilter()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        QCOMPARE(DigitKeyFilter(key), result);
    }

    void digitOnlyBoxTakesDigitsOnly()
    {
        QLineEdit box;
        AcceptDigitsOnly(&box);
        // The dot, minus and letter are dropped, leaving "1253", while Backspace still removes a
        // digit.
        QTest::keyClicks(&box, "12.5-a3");
        QCOMPARE(box.text(), QStringLiteral("1253"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QStringLiteral("125"));
    }

    // The number at the start of an item is read whatever its length, and an item that starts with
    // no number gives 0.
    void leadingKey_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("key");
        QTest::newRow("short") << "3      Tea" << 3;
        QTest::newRow("above 999") << "1234      Coffee" << 1234;
        QTest::newRow("no key") << "Tea" << 0;
    }
    void leadingKey()
    {
        QFETCH(QString, item);
        QFETCH(int, key);
        QCOMPARE(LeadingKey(item), key);
    }

    void passwordHashes()
    {
        UseQuickPasswordHashing(true);
        const QString h = HashPassword(" Secret 1 ");
        // The plain text must not appear in the hash, not even in part.
        QVERIFY(!h.contains("ecret"));
        // Any letter case, any blanks around; a blank inside counts.
        for (const char *typed : {"Secret 1", "secret 1", "  SECRET 1", "Secret 1 ", "\tsEcReT 1"})
            QVERIFY2(VerifyPassword(typed, h), typed);
        // Removing the inner blank or changing a digit must fail.
        QVERIFY(!VerifyPassword("Secret1", h));
        QVERIFY(!VerifyPassword("Secret 2", h));
        // Letters are case-folded, not just lowered: a final sigma is a sigma.
        QVERIFY(VerifyPassword("\u039f\u0394\u039f\u03a3", HashPassword("\u03bf\u03b4\u03bf\u03c2")));
        QVERIFY(HashPassword("Secret 1") != h); // salted
        QVERIFY(!VerifyPassword("Secret 1", "Secret 1")); // a plain text is no hash
        // An empty stored value is no hash, so even the empty password does not match it.
        QVERIFY(!VerifyPassword("", ""));
        QVERIFY(VerifyPassword("  ", HashPassword(""))); // the empty password is a password too
    }

    // Hashes that an earlier release made of the password exactly as typed.
    void earlierPasswordHashes_data()
    {
        // Each row hashes stored in the earlier form and checks typed against it: letter case and
        // blanks inside count, while blanks typed around may be there or not.
        QTest::addColumn<QString>("stored"); // what the earlier release hashed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("as stored") << "Brew" << "Brew" << true;
        QTest::newRow("blanks around") << "Brew" << "  Brew " << true;
        QTest::newRow("trailing blank kept") << "Brew " << " Brew " << true;
        QTest::newRow("leading blank kept") << " Brew" << " Brew" << true;
        QTest::newRow("other letter case") << "Brew" << "brew" << false;
        QTest::newRow("blank inside") << "Br ew" << "Brew" << false;
    }
    void earlierPasswordHashes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        const QString earlier = TestSupport::earlierReleaseHash(stored);
        QCOMPARE(VerifyEarlierPassword(typed, earlier), matches);
        // The forms tried against an earlier hash never include the normalised form that
        // HashPassword works from.
        QVERIFY(!EarlierPasswordForms(typed).contains(NormalisedPassword(typed)));
    }
};

QTEST_MAIN(TestCodec)
#include "tst_codec.moc"
