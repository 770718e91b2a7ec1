/*
 * Converts texts to and from the stored password form: EncodeBase64 writes it, and DecodeBase64
 * followed by TextFromDecoded reads it back.
 */
#include "EncodeModule.h"

QString EncodeBase64(const QString &Text)
{
    // Two bytes per code unit plus one, all zero-filled: the extra byte stays zero and becomes the
    // trailing zero, so three units give seven bytes.
    QByteArray buffer(Text.size() * 2 + 1, '\0');
    const char16_t *units = reinterpret_cast<const char16_t *>(Text.utf16());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        buffer[2 * i] = char(units[i] & 0xFF);
        buffer[2 * i + 1] = char(units[i] >> 8);
    }
    return QString::fromLatin1(buffer.toBase64());
}

QByteArray DecodeBase64(const QString &Text)
{
    QByteArray compact;
    compact.reserve(Text.size());
    for (QChar c : Text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (c.unicode() > 0x7F)
            throw std::invalid_argument("The stored text is not valid base64.");
        compact.append(char(c.unicode()));
    }
    // Whitespace has already been dropped here, so a padded value of eight characters passes while
    // one of seven throws.
    if (compact.size() % 4 != 0)
        throw std::invalid_argument("The stored text is not valid base64: its length is not a multiple of four.");
    const auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        throw std::invalid_argument("The stored text is not valid base64.");
    return *result;
}

QString TextFromDecoded(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    // The i + 1 bound stops before a last unpaired byte, so seven decoded bytes yield three
    // characters.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
    return text;
}
