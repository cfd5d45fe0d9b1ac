// Shared by the main-window tests: a private data directory and a recorder of every box.
#pragma once

#include "main/startup/core/ErrorReport.h"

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

// Records every message, question and error box instead of showing it; answers questions
// with `answer`.
struct Recorder : dv::UserMessages {
    QStringList messages, questions, errors;
    bool answer = true;
    Recorder() : m_previous(dv::setUserMessages(this)) {}
    ~Recorder() override { dv::setUserMessages(m_previous); }
    void standardError(long n, const QString &d) override { errors << dv::StandardErrorText(n, d); }
    void message(const QString &t) override { messages << t; }
    bool askYesNo(const QString &t) override
    {
        questions << t;
        return answer;
    }

private:
    dv::UserMessages *m_previous;
};
