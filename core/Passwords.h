#pragma once
// Users' passwords are kept as salted Argon2id hashes (libsodium), never as
// the password itself.
//
// A hash is made of the password's normalised form: the blanks before and
// after it removed and its letters case-folded. So a user signs in with the
// password in any letter case and with any blanks around it, while nothing
// readable is stored.

#include <QString>
#include <QStringList>

// The form of a password that is hashed and verified.
QString NormalisedPassword(const QString &password);
// A new hash of the password's normalised form (a fresh salt each time).
QString HashPassword(const QString &password);
// True when the normalised form of `password` matches `hash`. A hash that is
// not in the stored form never matches.
bool VerifyPassword(const QString &password, const QString &hash);

// Earlier releases hashed a password exactly as it was typed (letter case
// and trailing blanks kept). The forms of a typed password under which such a
// hash may have been made, leaving out the normalised form (which
// VerifyPassword tries): as typed, trimmed, and without its leading blanks.
QStringList EarlierPasswordForms(const QString &typed);
// True when one of EarlierPasswordForms(typed) matches `hash`; tries every
// form until one matches. Such a hash is to be replaced by HashPassword.
bool VerifyEarlierPassword(const QString &typed, const QString &hash);

// A hash of no one's password, made with the work factor of stored hashes:
// verifying against it costs the time a stored hash costs, so that a sign-in
// for an unknown name takes as long as one for a known name.
QString DummyPasswordHash();

// Tests hash with the smallest work factor, so that suites stay quick; the
// stored form records the factor, so verification is unaffected.
void UseQuickPasswordHashing(bool quick);
