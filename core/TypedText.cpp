/*
 * Keeps typed text within the program's rules: AcceptDigitsOnly and LimitLength set flags on one
 * TextRules validator per box, created on first use and found again later, so both rules act
 * together in a single validate. SelectAllOnFocus adds an event filter to a box. VisibleLength,
 * UnstorableCharacterAt, CheckTypedText and ReadDigitsText work on text alone, without widget
 * state.
 */
#include "TypedText.h"

#include "Decimal.h"
#include "MessageBox.h"
#include "Module1.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QValidator>

namespace {

// The rules of one box; AcceptDigitsOnly and LimitLength share it.
class TextRules : public QValidator {
public:
    using QValidator::QValidator;
    bool digitsOnly = false;
    int maxCharacters = 0; // 0: no limit

    // Returning Invalid, never Intermediate, makes QLineEdit refuse the whole edit; each character
    // must pass both DigitKeyFilter (nonzero) and QChar::isDigit. An empty text is Acceptable, and
    // the cursor position is not used.
    State validate(QString &text, int &) const override
    {
        if (digitsOnly)
            for (const QChar c : text)
                if (DigitKeyFilter(c.unicode()) == 0 || !c.isDigit())
                    return Invalid;
        if (maxCharacters > 0 && VisibleLength(text) > maxCharacters)
            return Invalid;
        return Acceptable;
    }
};

TextRules *rulesOf(QLineEdit *box)
{
    // An existing TextRules is reused so that a second rule adds to the first; any other validator
    // on the box is replaced. The new one has the box as parent, so it goes when the box goes.
    if (auto *rules = dynamic_cast<TextRules *>(const_cast<QValidator *>(box->validator())))
        return rules;
    auto *rules = new TextRules(box);
    box->setValidator(rules);
    // The validator counts: QLineEdit's own limit would cut pasted text
    // short in the middle of a character.
    box->setMaxLength(32767);
    return rules;
}

} // namespace

void AcceptDigitsOnly(QLineEdit *box)
{
    rulesOf(box)->digitsOnly = true;
}

void LimitLength(QLineEdit *box, int characters)
{
    rulesOf(box)->maxCharacters = characters;
}

namespace {
class SelectAllFilter : public QObject {
public:
    using QObject::QObject;
protected:
    // The static_cast holds because SelectAllOnFocus installs this filter only on a QLineEdit. The
    // event is passed on, so the box still takes the focus normally.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto *box = static_cast<QLineEdit *>(watched);
            box->selectAll();
            // A mouse click places the cursor after the focus came: select
            // again once the click is done.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void SelectAllOnFocus(QLineEdit *box)
{
    box->installEventFilter(new SelectAllFilter(box));
}

int VisibleLength(const QString &text)
{
    // Each toNextBoundary moves past one grapheme, and the start position is not counted: "ab"
    // counts 2, an "e" followed by a combining accent counts 1.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() >= 0)
        ++n;
    return n;
}

qsizetype UnstorableCharacterAt(const QString &text)
{
    const qsizetype n = text.size();
    // Walks UTF-16 code units: a high surrogate followed by a low one is a whole character and is
    // skipped as a pair. A high surrogate at the end, or followed by anything else, and any low
    // surrogate met on its own, gives that unit's index. Indices are in code units, as
    // setSelection uses them.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                ++i;
                continue;
            }
            return i;
        }
        if (c.isLowSurrogate() || c.category() == QChar::Other_Control)
            return i;
    }
    return -1;
}

bool CheckTypedText(QWidget *window, const QList<QLineEdit *> &boxes)
{
    // Stops at the first box with such a character; an empty list gives true.
    for (QLineEdit *box : boxes) {
        const QString text = box->text();
        const qsizetype at = UnstorableCharacterAt(text);
        if (at < 0)
            continue;
        const QChar c = text.at(at);
        const QString why = c.isSurrogate()
                                ? QStringLiteral("The text holds an incomplete character, which cannot be stored. "
                                                 "Please type it again.")
                                : QStringLiteral("The text holds a control character (such as a tab, a line break "
                                                 "or a zero character), which cannot be stored. Please remove it.");
        Msg::inform(why, QStringLiteral("Text"), Msg::Icon::Critical, window);
        box->setFocus();
        box->setSelection(int(at), 1);
        return false;
    }
    return true;
}

bool ReadDigitsText(const QString &text, Decimal *value)
{
    // Anchored at both ends, so the whole text must match: optional digits with an optional
    // fraction, blanks allowed around them. For " 12.50 ", group 1 is "12.50"; for blanks only, it
    // is empty.
    static const QRegularExpression plain(QStringLiteral("^\\s*([0-9]+(\\.[0-9]+)?)?\\s*$"));
    const QRegularExpressionMatch m = plain.match(text);
    if (!m.hasMatch())
        return false;
    if (m.captured(1).isEmpty()) {
        *value = Decimal(0);
        return true;
    }
    Decimal d;
    // A parse failure returns false before `value` is touched.
    if (!Decimal::parse(m.captured(1), &d))
        return false;
    *value = d;
    return true;
}
