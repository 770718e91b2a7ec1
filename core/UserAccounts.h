#pragma once
// The users of table USR: finding the user who signs in, and adding a user
// with the eight rows of rights every user has.

#include <QString>

class Connection;

// What a sign-in found: how many users matched (counting stops at two) and,
// when exactly one did, its number and stored name.
struct SignInMatch {
    int count = 0;
    int uid = 0;
    QString name;
};

// The users whose Name is `name` (letter case ignored) and whose password is
// `typed` (in any letter case, with any blanks around it). A name that no
// user has costs the time of a known name. A password whose hash an earlier
// release made of the password as typed also matches; when it signs a user
// in, its hash is replaced by one of the normalised password.
SignInMatch MatchUser(Connection &c, const QString &name, const QString &typed);

// Adds a user under a new number, read at the moment of writing (taken again
// when another workstation took it meanwhile), together with its eight rights
// rows, all flags 0, in one transaction; rights rows that a former user of
// that number left behind go. Returns the number the user was stored under.
int AddUser(Connection &c, const QString &name, const QString &details, const QString &login,
            const QString &passwordHash);

// Inserts the eight rights rows of user UID (sections 1 to 8), every flag 0;
// Acc1 takes the column's default, 0.
void AddRightsRows(Connection &c, int uid);
