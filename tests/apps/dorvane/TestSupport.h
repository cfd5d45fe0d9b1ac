// Shared by the main-window tests: a private data directory and a recorder of every box.
#pragma once

#include "MessageRecorder.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

// Gives each test its own data directory, so the store and the sample database are fresh.

class TestHome {
public:
    TestHome() : m_old(qgetenv("DORVANE_HOME")) { qputenv("DORVANE_HOME", m_dir.path().toLocal8Bit()); }
    ~TestHome()
    {
        if (m_old.isEmpty())
            qunsetenv("DORVANE_HOME");
        else
            qputenv("DORVANE_HOME", m_old);
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

