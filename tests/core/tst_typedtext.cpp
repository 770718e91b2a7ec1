// The shared rules for typed text: digits-only boxes however text arrives,
// length limits in the characters a person sees, and characters that must
// never be stored.
#include "Decimal.h"
#include "Module1.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

using namespace TestSupport;

namespace {

// The ways text reaches a box besides typing.
enum class Way { Paste, ShiftInsert, Drop, InputMethod };

// Puts text at the end of the box by a route other than ordinary typing, so the box's filters are
// tested on every path text can take in; each route replaces nothing and appends to what is
// already there.
void bring(QLineEdit *box, const QString &text, Way way)
{
    // Focus lets the key shortcuts reach the box, and end(false) moves the cursor to the end
    // without selecting, so the brought text joins the typed "12" instead of overwriting it.
    box->setFocus();
    box->end(false);
    switch (way) {
    case Way::Paste:
        // The clipboard is filled first; Ctrl+V then pastes it through the box's own paste
        // handling.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::ShiftInsert:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    // A drag enter comes before the drop, as in a real drag, and the drop point sits two pixels
    // inside the right edge so the text lands after the existing digits.
    case Way::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint at = box->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(QPointF(box->width() - 2, at.y()), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &drop);
        break;
    }
    // An empty preedit with a commit string is what an input method sends when it finishes
    // composing text.
    case Way::InputMethod: {
        QInputMethodEvent commit(QString(), {});
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        break;
    }
    }
}

} // namespace

// Lets QTest::addColumn and QFETCH carry the Way enum in data rows.
Q_DECLARE_METATYPE(Way)

class TestTypedText : public QObject {
    Q_OBJECT
private slots:
    // Seven inputs for each of the four ways; only plain ASCII digits get through. For "too long",
    // "12" plus nine digits would be eleven against the limit of ten, so the whole text is refused
    // and "12" stays.
    void digitsOnlyHoldsForEveryWay_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("brought");
        QTest::addColumn<QString>("shown"); // after "12" was typed
        // Each pair gives the row name prefix and the way it is brought.
        for (const auto &[name, way] : {std::pair{"paste", Way::Paste}, std::pair{"Shift+Insert", Way::ShiftInsert},
                                        std::pair{"drop", Way::Drop}, std::pair{"input method", Way::InputMethod}}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 digits").arg(name))) << way << "345" << "12345";
            QTest::newRow(qPrintable(QStringLiteral("%1 1e5").arg(name))) << way << "1e5" << "12";
            QTest::newRow(qPrintable(QStringLiteral("%1 3,5").arg(name))) << way << "3,5" << "12";
            QTest::newRow(qPrintable(QStringLiteral("%1 -5").arg(name))) << way << "-5" << "12";
            QTest::newRow(qPrintable(QStringLiteral("%1 blank").arg(name))) << way << " 7" << "12";
            QTest::newRow(qPrintable(QStringLiteral("%1 Arabic digits").arg(name)))
                << way << QStringLiteral("\u0663") << "12";
            QTest::newRow(qPrintable(QStringLiteral("%1 too long").arg(name))) << way << "123456789" << "12";
        }
    }
    // Typing "1x2." first shows keys are filtered too: the letter and the point are dropped,
    // leaving "12".
    void digitsOnlyHoldsForEveryWay()
    {
        QFETCH(Way, way);
        QFETCH(QString, brought);
        QFETCH(QString, shown);
        QLineEdit box;
        // Both rules sit on the same box, so a text must pass the digit check and the length check
        // together.
        AcceptDigitsOnly(&box);
        LimitLength(&box, 10);
        box.show();
        // Waiting for the window to become active makes sure the simulated keys and focus reach
        // this box.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QTest::keyClicks(&box, "1x2.");
        QCOMPARE(box.text(), QStringLiteral("12"));
        bring(&box, brought, way);
        QCOMPARE(box.text(), shown);
        // Backspace and the moving keys keep working.
        QTest::keyClick(&box, Qt::Key_Home);
        QTest::keyClick(&box, Qt::Key_Delete);
        // Home then Delete removes the first character, showing the box still edits normally after
        // the brought text.
        QCOMPARE(box.text(), shown.mid(1));
    }

    // Expected counts of characters as seen: "Café Crème" written with combining accents is 4 + 1
    // + 5 = 10, and joined emoji, a pair of regional indicators and a run of jamo each count once.
    void theLimitCountsWhatAPersonSees_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seen");
        QTest::newRow("plain") << "Tea" << 3;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("combined letters") << QStringLiteral("Cafe\u0301 Cre\u0300me") << 10;
        QTest::newRow("emoji beyond 16 bits") << QStringLiteral("\U0001F375\U0001F370") << 2;
        QTest::newRow("emoji joined by ZWJ") << QStringLiteral("\U0001F469\u200D\U0001F373") << 1;
        QTest::newRow("flag") << QStringLiteral("\U0001F1EE\U0001F1F9") << 1;
        QTest::newRow("Hangul syllable of jamo") << QStringLiteral("\u1100\u1161\u11A8") << 1;
    }
    void theLimitCountsWhatAPersonSees()
    {
        QFETCH(QString, text);
        QFETCH(int, seen);
        // VisibleLength is the count LimitLength measures against.
        QCOMPARE(VisibleLength(text), seen);
    }

    // A 10-character box takes ten of them whole and refuses an eleventh
    // instead of cutting anything in half.
    void aLimitedBoxNeverCutsACharacter()
    {
        QLineEdit box;
        LimitLength(&box, 10);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        const QString tea = QStringLiteral("\U0001F375");
        const QString accented = QStringLiteral("e\u0301");
        // Nine emoji take eighteen UTF-16 units but count as nine seen characters, so they fit
        // under ten.
        bring(&box, tea.repeated(9), Way::Paste);
        QCOMPARE(box.text(), tea.repeated(9));
        bring(&box, tea + tea, Way::Paste); // would be eleven: refused whole
        QCOMPARE(box.text(), tea.repeated(9));
        // The e with a combining acute is one seen character, bringing the box to exactly ten.
        bring(&box, accented, Way::Paste);
        QCOMPARE(box.text(), tea.repeated(9) + accented);
        // A typed eleventh character is refused like a pasted one.
        QTest::keyClicks(&box, "x");
        QCOMPARE(box.text(), tea.repeated(9) + accented);
        // Nothing left in the box is a broken surrogate half or a control character.
        QCOMPARE(UnstorableCharacterAt(box.text()), -1);
        // Plain letters: ten and no more, as a person counts them.
        box.clear();
        // Twelve letters typed; the last two are refused.
        QTest::keyClicks(&box, "ABCDEFGHIJKL");
        QCOMPARE(box.text(), QStringLiteral("ABCDEFGHIJ"));
    }

    // "at" is the UTF-16 index of the first character that must not be stored, or -1 when there is
    // none. In "pair then lone half" the emoji fills indexes 0 and 1, so the stray half is at 2.
    void charactersThatMustNotBeStored_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");
        QTest::newRow("plain") << "Tea & cake 100%" << -1;
        QTest::newRow("accents, emoji, joiners") << QStringLiteral("Cr\u00e8me \U0001F469\u200D\U0001F373") << -1;
        QTest::newRow("NUL") << QStringLiteral("ab") + QChar(0) + "c" << 2;
        QTest::newRow("tab") << "a\tb" << 1;
        QTest::newRow("line break") << "ab\n" << 2;
        QTest::newRow("carriage return") << "\rab" << 0;
        QTest::newRow("escape") << "a\x1b" << 1;
        QTest::newRow("DEL") << "a\x7f" << 1;
        QTest::newRow("C1 control") << QStringLiteral("a\u0085") << 1;
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83C)) + "x" << 0;
        QTest::newRow("lone low surrogate") << "x" + QString(QChar(0xDF75)) << 1;
        QTest::newRow("pair then lone half") << QStringLiteral("\U0001F375") + QString(QChar(0xD83C)) << 2;
    }
    void charactersThatMustNotBeStored()
    {
        QFETCH(QString, text);
        QFETCH(int, at);
        // The expected index is cast to qsizetype to match what UnstorableCharacterAt returns.
        QCOMPARE(UnstorableCharacterAt(text), qsizetype(at));
    }

    // The check a window runs before storing: a plain message, the focus on
    // the box with the character selected.
    void theCheckSaysSoPlainly()
    {
        // Collects the message boxes raised, so their count, icon and text can be checked.
        ScriptedMessageBoxes boxes;
        QWidget window;
        auto *name = new QLineEdit("Tea", &window);
        auto *remarks = new QLineEdit(QStringLiteral("hot") + QChar(0) + "x", &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Clean text passes without any message.
        QVERIFY(CheckTypedText(&window, {name}));
        QCOMPARE(boxes.count(), 0);
        // "hot" is three characters, so the NUL is at index 3; the check fails, raises one
        // critical box, focuses remarks and selects just that character.
        QVERIFY(!CheckTypedText(&window, {name, remarks}));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        QVERIFY2(boxes.last().text.contains("control character"), qPrintable(boxes.last().text));
        QCOMPARE(QApplication::focusWidget(), remarks);
        QCOMPARE(remarks->selectionStart(), 3);
        QCOMPARE(remarks->selectedText(), QString(QChar(0)));

        // A lone low surrogate is reported as an incomplete character, not as a control character.
        remarks->setText(QString(QChar(0xDC00)));
        QVERIFY(!CheckTypedText(&window, {remarks}));
        QVERIFY2(boxes.last().text.contains("incomplete character"), qPrintable(boxes.last().text));
    }

    // When the text is not read, the value stays as it was; empty reads as zero, and a stored
    // fraction is accepted even though typing allows only digits.
    void theWholeTextOfADigitsBoxIsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("value");
        QTest::newRow("digits") << "120" << true << "120";
        QTest::newRow("blanks around") << " 45 " << true << "45";
        QTest::newRow("empty") << "" << true << "0";
        QTest::newRow("a stored fraction") << "12.5" << true << "12.5";
        QTest::newRow("exponent") << "1e5" << false << "";
        QTest::newRow("comma") << "3,5" << false << "";
        QTest::newRow("minus") << "-5" << false << "";
        QTest::newRow("letters after") << "12abc" << false << "";
        QTest::newRow("point alone") << "12." << false << "";
        QTest::newRow("blank inside") << "1 2" << false << "";
    }
    void theWholeTextOfADigitsBoxIsRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(QString, value);
        // Starting at 99 shows that a refused text leaves the value unchanged.
        Decimal d(99);
        QCOMPARE(ReadDigitsText(text, &d), reads);
        QCOMPARE(d.toString(), reads ? value : QStringLiteral("99"));
    }

    // The key filter itself keeps its rule.
    void digitKeyFilter()
    {
        // Digits pass through unchanged, and so do backspace (8) and carriage return (13); every
        // other key, including the Arabic-Indic digit from the data rows, maps to 0.
        QCOMPARE(DigitKeyFilter('7'), int('7'));
        QCOMPARE(DigitKeyFilter(8), 8);
        QCOMPARE(DigitKeyFilter(13), 13);
        for (int c : {int('.'), int('-'), int('e'), int(' '), 0x663})
            QCOMPARE(DigitKeyFilter(c), 0);
    }
};

// Creates the application and runs each private slot, with its data rows, as a test.
QTEST_MAIN(TestTypedText)
#include "tst_typedtext.moc"
