/*
 * Hashes and checks passwords in libsodium's Argon2id string form. HashPassword and VerifyPassword
 * pass the normalised password (trimmed, case-folded) to hashExactly or verifyExactly, while the
 * earlier-form functions try the other typed variants unchanged. libsodium is started once, on the
 * first hash or check. One shared flag picks the smallest or the interactive work factor for new
 * hashes.
 */
#include "Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace {
bool quickHashing = false;

void ensureSodium()
{
    // The static runs sodium_init once and keeps its result, so a failed start throws again on
    // every later call.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The password library could not start.");
}

QString hashExactly(const QString &password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = quickHashing ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = quickHashing ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, pw.constData(), size_t(pw.size()), ops, mem) != 0)
        throw std::runtime_error("There is not enough memory to protect the password.");
    return QString::fromLatin1(out);
}

bool verifyExactly(const QString &password, const QString &hash)
{
    ensureSodium();
    const QByteArray h = hash.toLatin1();
    // An empty hash, or one too long to fit libsodium's string buffer with its terminator, is
    // rejected at once without doing any hashing work.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), size_t(pw.size())) == 0;
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead).isSpace())
        ++lead;
    return text.mid(lead);
}

} // namespace

QString NormalisedPassword(const QString &password)
{
    return password.trimmed().toCaseFolded();
}

QString HashPassword(const QString &password)
{
    return hashExactly(NormalisedPassword(password));
}

bool VerifyPassword(const QString &password, const QString &hash)
{
    return verifyExactly(NormalisedPassword(password), hash);
}

QStringList EarlierPasswordForms(const QString &typed)
{
    const QString normal = NormalisedPassword(typed);
    QStringList forms;
    // Typed " Abc " gives the normal form "abc" and the three forms " Abc ", "Abc" and "Abc ";
    // typed "abc" matches the normal form in all three, so the list is empty.
    for (const QString &form : {typed, typed.trimmed(), withoutLeadingBlanks(typed)})
        if (form != normal && !forms.contains(form))
            forms << form;
    return forms;
}

bool VerifyEarlierPassword(const QString &typed, const QString &hash)
{
    for (const QString &form : EarlierPasswordForms(typed))
        if (verifyExactly(form, hash))
            return true;
    return false;
}

QString DummyPasswordHash()
{
    if (quickHashing) {
        // Made once with the smallest work factor, on the first call while quick hashing is on,
        // and returned from then on.
        static const QString quick = hashExactly(QStringLiteral("no one's password"));
        return quick;
    }
    // The work factor of every stored hash (libsodium's interactive limits);
    // the password it was made of is unknown and of no use.
    return QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$A4WBXn8wa5Ft918mGOGnwg$"
                          "unkwGIpI3KumLwPp5NvsETP9KamxUq8mkYOFHf9TBzQ");
}

void UseQuickPasswordHashing(bool quick)
{
    quickHashing = quick;
}
