#include "Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace {
bool quickHashing = false;

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The password library could not start.");
}
} // namespace

QString HashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = quickHashing ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = quickHashing ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, pw.constData(), size_t(pw.size()), ops, mem) != 0)
        throw std::runtime_error("Not enough memory to hash the password.");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString &password, const QString &hash)
{
    ensureSodium();
    const QByteArray h = hash.toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), size_t(pw.size())) == 0;
}

void UseQuickPasswordHashing(bool quick)
{
    quickHashing = quick;
}
