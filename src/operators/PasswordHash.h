#pragma once
#include <QString>

// How operator passwords are kept: a salted PBKDF2-SHA256 digest written as one text,
// "pbkdf2-sha256$<iterations>$<base64 salt>$<base64 digest>". The iteration count travels with
// each value, so it can be raised later without making the stored passwords unreadable.
class TPasswordHash {
public:
    static constexpr int Iterations = 120000;
    // Room to raise the cost later; a stored value claiming more (damaged or planted) never verifies,
    // so no login can be made to compute for seconds.
    static constexpr int MaxIterations = 4 * Iterations;
    static constexpr int SaltBytes = 16;
    static constexpr int DigestBytes = 32;

    // A new salt every time: two operators with the same password store different texts.
    static QString Make(const QString& password);
    // True when the password derives the stored digest; the digests are compared in constant time.
    // A stored text that is not one of ours never verifies.
    static bool Verify(const QString& password, const QString& stored);
    // True for any text written in our digest form, a damaged or refused one included: such a text
    // is never taken for a plain-text password.
    static bool IsHash(const QString& stored);
};
