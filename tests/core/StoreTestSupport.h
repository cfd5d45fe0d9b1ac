// Every store test gets its own data directory.
#pragma once

#include "main/startup/core/InternalDb.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Before each test, DORVANE_HOME points at a fresh temporary directory and DORVANE_ASSETS is
// cleared, so no value from the outer environment leaks in.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("DORVANE_HOME", home.path().toUtf8());
        qunsetenv("DORVANE_ASSETS");
    }
    void TearDown() override { qunsetenv("DORVANE_HOME"); }

    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file reads as an empty array instead of failing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir home;
};
