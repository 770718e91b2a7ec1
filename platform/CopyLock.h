#pragma once
// Something of this computer that one copy of the program holds at a time:
// a lock file in the temporary folder that every user of the computer
// shares, named after what is held. A second copy (started twice, or by
// another user of the same computer) that asks for the same thing is told
// it is held. The lock goes with the copy that held it, also when that copy
// ends without letting go (its process is gone).

#include <QString>
#include <memory>

class QLockFile;

class CopyLock {
public:
    // `what` names the thing held; the same text in two copies is the same
    // thing.
    explicit CopyLock(const QString &what);
    ~CopyLock();
    CopyLock(const CopyLock &) = delete;
    CopyLock &operator=(const CopyLock &) = delete;

    // Takes the thing unless another holder has it; true when held now.
    bool tryHold();
    bool held() const;

private:
    std::unique_ptr<QLockFile> m_file;
    bool m_held = false;
};
