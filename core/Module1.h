#pragma once
// The connection every window uses and the shared data-access and form
// helpers.
//
// Conditions and queries take "?" placeholders with their values in a list:
//   LookupValue("USR", "PW", "UID=?", {uid})
// Table and column names are the program's own constants, never typed input.

#include "ComboBox.h"
#include "Connection.h"
#include "FlexGrid.h"
#include "TypedText.h"
#include "Value.h"

#include <QString>
#include <functional>

class QLineEdit;

// The one database connection, opened at sign-in (or by the administrator
// shortcut) and shared by every window.
extern Connection Conn;

// The login type: true for "Server", false for "Client".
extern bool IsServerLogin;
// The signed-in user: 0 and empty before a sign-in. CurUserPW is the password
// as typed at sign-in, trimmed, held in memory only (the database keeps a
// hash); the password change window compares the old password with it.
extern int CurUID;
extern QString CurUserName;
extern QString CurUserPW;
// The administrator password, decoded from the settings.
extern QString AdminPW;

// Reads the administrator password from settings row 4; the empty text when
// the row is missing, its value is NULL or not in the stored form.
QString ReadAdminPW();
// Reads the administrator password into AdminPW for a window that asks for
// it, and whether one is stored at all.
void LoadAdminPW();
// True when `typed` is the administrator password (blanks around ignored).
// Never true for an empty entry (blanks only), nor while no administrator
// password could be read: a missing or damaged settings row must not open
// the administration to anyone.
bool AdminPasswordMatches(const QString &typed);
// True when the administrator password last read is stored but blank (empty
// or blanks only): a database made so was open to anybody until it gets a
// real one.
bool AdminPWIsBlank();
// Stores `password` (not blank) as the administrator password, only while
// the stored one is still blank, and then takes it as AdminPW. False when
// another workstation set one meanwhile: nothing is written, and AdminPW is
// read again.
bool ReplaceBlankAdminPW(const QString &password);
// After the administrator password was changed.
void SetAdminPW(const QString &password);

// The first column of the first row of "SELECT Field FROM Table WHERE
// Condition". No row, or any failure: the Empty value, with no message.
Value LookupValue(const QString &Table, const QString &Field, const QString &Condition,
                  const Params &params = {});
// The number of rows of Table that match Condition. Failures throw DbError.
int CountRows(const QString &Table, const QString &Condition, const Params &params = {});
// The highest value of Field in Table plus one; 1 for an empty table.
int NextID(const QString &Table, const QString &Field);
// Runs a query for reading from the first row to the last.
RecordSet OpenRecordset(const QString &SQL, const Params &params = {});
// Fills Grid from a query: row 0 the bold header of column names, column 0
// the hidden running number ("S.NO"), a NULL shown as "0"; widths 0, 600
// and 1500 twips for the rest.
void FillGrid(const QString &SQL, FlexGrid &Grid, const Params &params = {});
// Fills Combo with "first column" + six blanks + "second column" per row and
// selects the first item (raising its Click as a user's choice would).
void FillCombo(const QString &SQL, ComboBox &Combo, const Params &params = {});
// Digits, Backspace (8) and Enter (13) pass unchanged; every other key code
// gives 0, which cancels the key.
int DigitKeyFilter(int KeyAscii);
// The key at the front of a combo item ("12      Tea" -> 12); 0 when none.
int LeadingKey(const QString &itemText);

// Writes a new row of Table under a new key, the highest Field plus one read
// inside the transaction that writes it: `write(key)` runs the statements.
// When another workstation wrote a row under that key first, everything is
// rolled back and written again under the next key, until it succeeds; after
// many clashes in a row it gives up with a plain message (std::runtime_error).
// Returns the key the row was written under. Other failures throw as they
// come (DbError). Inside a transaction of the caller's there is no retry.
int InsertUnderNewKey(Connection &c, const QString &Table, const QString &Field,
                      const std::function<void(int key)> &write);

// ------------------------------------------------------------------ files --

#include <stdexcept>

// A file operation that failed, numbered as the program's error messages
// show it ("Error 53 selecting file."): 6 overflow, 7 out of memory, 53 file
// not found, 58 file already exists, 70 permission denied, 75 path/file
// access error, 76 path not found.
class FileError : public std::runtime_error {
public:
    // The description that goes with the number.
    explicit FileError(int number);
    FileError(int number, const QString &description);
    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Creates a new empty file, named "per" and a unique ending, in the system's
// folder of temporary files, and returns its full path; the empty text when
// no such file could be made. The caller deletes the file.
QString GetTempFile();

// In Folder (a separator is added when it does not end with one): deletes
// the file ReplaceWith + ".jpg", even a read-only one, then renames every
// plain file whose name contains Find (letter case counts) to that name with
// every occurrence of Find replaced by ReplaceWith. Other files keep their
// names. An empty Find renames nothing; nor does a Find that is ReplaceWith
// itself, and then the file ReplaceWith + ".jpg" is kept, since it already
// bears the name the renaming would give. Throws FileError when a file
// cannot be deleted or renamed.
void RenameFilesInFolder(const QString &Folder, const QString &Find, const QString &ReplaceWith);
