/*
 * Makes and checks salted PBKDF2-HMAC-SHA256 password hashes, each stored as one text in the form
 * scheme$iterations$salt$digest with salt and digest in Base64. Make draws the salt from the
 * system random generator. Verify parses the text, derives a digest of the stored length from the
 * stored salt and iteration count, and compares the two in constant time.
 */
#include "operators/PasswordHash.h"
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");

struct TParsed {
    int Iterations = 0;
    QByteArray Salt;
    QByteArray Digest;
};

bool Parse(const QString& stored, TParsed& parsed) {
    const QStringList parts = stored.split(u'$');
    // There must be exactly four parts separated by '$', the first being the scheme; any other
    // text is not a hash this code reads.
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    parsed.Iterations = parts[1].toInt(&ok);
    // The iteration count must lie between 1 and MaxIterations, which bounds the work a stored
    // text can make Verify do.
    if (!ok || parsed.Iterations < 1 || parsed.Iterations > TPasswordHash::MaxIterations)
        return false;
    const auto salt =
        QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest =
        QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Decoding stops on any character outside Base64. An empty salt or digest, or a digest longer
    // than 64 bytes, is refused.
    if (!salt || !digest || salt.decoded.isEmpty() || digest.decoded.isEmpty() || digest.decoded.size() > 64)
        return false;
    parsed.Salt = salt.decoded;
    parsed.Digest = digest.decoded;
    return true;
}

QByteArray Derive(const QString& password, const QByteArray& salt, int iterations, int length) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              quint64(length));
}

// Every byte is looked at whatever the first difference, so the time says nothing about the match.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
    // Verify always derives exactly the stored digest's length, so sizes match on that path.
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QString TPasswordHash::Make(const QString& password) {
    static_assert(SaltBytes % 4 == 0, "the salt is drawn in 32-bit words");
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // fillRange writes SaltBytes / 4 words of 32 bits each, which covers the whole salt because of
    // the check above.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SaltBytes / 4);
    const QByteArray digest = Derive(password, salt, Iterations, DigestBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(Iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(digest.toBase64()));
}

bool TPasswordHash::Verify(const QString& password, const QString& stored) {
    TParsed parsed;
    if (!Parse(stored, parsed))
        return false;
    // The digest is derived at the stored length, so a text made with a different digest length
    // still verifies.
    return SameBytes(Derive(password, parsed.Salt, parsed.Iterations, int(parsed.Digest.size())),
                     parsed.Digest);
}

bool TPasswordHash::IsHash(const QString& stored) {
    // Only the prefix is checked. A text that passes may still fail Parse, and Verify then returns
    // false.
    return stored.startsWith(kScheme + u'$');
}
