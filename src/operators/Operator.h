#pragma once
#include <QString>

// One operator as the program works with it: who logged in, with what rights. Password holds
// the stored text (a digest made by TPasswordHash, or empty), never what the operator typed.
class TOperator {
public:
    QString LoginId;
    QString Password;
    QString Name;
    QString Contact;
    QString Note;
    QString Rights;

    // Reads the operator's row; false (and nothing changed) unless exactly one row has the name.
    bool LoadOperator(const QString& loginId);
    // True when an operator is loaded and the text is its password, exactly. An empty text passes
    // an empty stored password. A plain-text password left from before digests were kept is
    // accepted once by exact comparison and replaced by its digest at once.
    bool CheckPassword(const QString& text);
    // "sa" (spelled exactly so) holds every right; anyone else the numbers in Rights.
    bool HasRight(int id) const;
    // Ends the command quietly, after telling the operator, when the right is missing.
    bool RequireRight(int id) const;
    // Stores the new password (as a digest; an empty one stays empty). False, with the old value
    // kept, unless exactly one row was written, e.g. when another workstation deleted the operator.
    bool SetPassword(const QString& text);

    // The text the password column receives for a password typed by an operator.
    static QString StoredPassword(const QString& text);

private:
    bool WritePassword(const QString& stored, const QString& expectedOld);
};
