#include "CopyLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>

CopyLock::CopyLock(const QString &what)
{
    // The name is a digest: `what` may hold any character a file name must not.
    const QByteArray digest = QCryptographicHash::hash(what.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    m_file = std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("tabrel-%1.lock")
                                                                  .arg(QString::fromLatin1(digest))));
    // Held for as long as its holder runs, however long that is.
    m_file->setStaleLockTime(0);
}

CopyLock::~CopyLock()
{
    if (m_held)
        m_file->unlock();
}

bool CopyLock::tryHold()
{
    if (!m_held)
        m_held = m_file->tryLock(0);
    return m_held;
}

bool CopyLock::held() const
{
    return m_held;
}
