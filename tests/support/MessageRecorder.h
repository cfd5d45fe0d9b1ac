// Stands in for the window's message boxes in tests.
#pragma once

#include "main/store/ErrorReport.h"

#include <QStringList>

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
