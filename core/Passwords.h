#pragma once
// Users' passwords are kept as salted Argon2id hashes (libsodium), never as
// the password itself.

#include <QString>

// A new hash of `password` (a fresh salt each time).
QString HashPassword(const QString &password);
// True when `password` matches `hash` exactly (letter case counts). A hash
// that is not in the stored form never matches.
bool VerifyPassword(const QString &password, const QString &hash);
// Tests hash with the smallest work factor, so that suites stay quick; the
// stored form records the factor, so verification is unaffected.
void UseQuickPasswordHashing(bool quick);
