#pragma once
// The stored form of the administrator password: base64 of the text's
// UTF-16LE code units followed by one zero byte ("abc" -> "YQBiAGMAAA==").
// Installations already hold rows in this form, so it is kept exactly.

#include <QByteArray>
#include <QString>
#include <stdexcept>

QString EncodeBase64(const QString &Text);
// Decodes the stored text into its bytes (the trailing zero byte included).
// Line breaks and blanks are skipped; anything else that is not base64 throws
// std::invalid_argument.
QByteArray DecodeBase64(const QString &Text);
// Reads decoded bytes back as a text: each pair of bytes one UTF-16LE
// character; a last odd byte (the zero that encoding adds) is no part of it.
QString TextFromDecoded(const QByteArray &bytes);
