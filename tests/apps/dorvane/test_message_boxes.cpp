// The program's message boxes during a busy operation: the normal pointer while a box is up,
// the operation's pointers back as they were once it is answered.
#include "main/store/ErrorReport.h"
#include "main/service/ui/ServiceUi.h"
#include "apps/dorvane/MessageBoxes.h"
#include "tests/main/sources/OverridePointers.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Answers the next message box as soon as it is up, noting the pointers seen under it.
class BoxAnswerer {
public:
    // Starts polling at once, before the box exists, so the 10 ms timer fires inside the box's own
    // modal event loop; if no box appears, the timer stops when the answerer is destroyed.
    BoxAnswerer()
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;
            // Stopped first so that a later box in the same test is left to the next answerer.
            m_poll.stop();
            seen = OverridePointers();
            shown = true;
            format = box->textFormat();
            text = box->text();
            // Rejecting closes the box and ends its modal loop, which lets the call that showed it
            // return to the test.
            box->reject();
        });
        m_poll.start();
    }
    bool shown = false;
    QList<Qt::CursorShape> seen;
    Qt::TextFormat format = Qt::AutoText;
    QString text;

private:
    QTimer m_poll;
};

} // namespace

TEST(MessageBoxes, ShowTheNormalPointerUnderNestedHourglasses)
{
    // Null is swapped in and the earlier UserMessages kept, so the handlers installed next decide
    // what the calls below show; the earlier one is put back at the end.
    dv::UserMessages *previous = dv::setUserMessages(nullptr);
    dv::InstallMessageBoxHandlers();
    const struct {
        const char *what;
        std::function<void()> show;
    } cases[] = {
        {"standard error", [] { dv::ShowStandardError(3021, QStringLiteral("No current record")); }},
        {"message", [] { dv::ShowUserMessage(QStringLiteral("Select a Table first")); }},
        {"question", [] { dv::AskUser(QStringLiteral("Send Error To Help Diagnose The Problem?")); }},
    };
    const QList<Qt::CursorShape> busy{Qt::WaitCursor, Qt::BusyCursor};   // top first
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Pushed in reverse so that the first entry of busy, WaitCursor, ends on top, matching the
        // top-first order OverridePointers is compared in below.
        for (auto it = busy.crbegin(); it != busy.crend(); ++it) QGuiApplication::setOverrideCursor(*it);
        BoxAnswerer answer;
        c.show();
        EXPECT_TRUE(answer.shown);
        // value(0) gives a default shape when the list is empty, so the message never reads past
        // the end.
        EXPECT_TRUE(answer.seen.isEmpty()) << "top pointer under the box: " << int(answer.seen.value(0));
        EXPECT_EQ(OverridePointers(), busy);
        ClearOverridePointers();
    }
    dv::setUserMessages(previous);
}

TEST(MessageBoxes, TextFromOutsideIsShownAsPlainText)
{
    // A version field, a server's error or a database's name that looks like markup.
    const QString outside = QStringLiteral("<h1><font color=red>4.3.000 security fix</font></h1>");
    dv::UserMessages *previous = dv::setUserMessages(nullptr);
    dv::InstallMessageBoxHandlers();
    const dv::UpdateHooks update = dv::messageBoxUpdateHooks(nullptr, {});
    const struct {
        const char *what;
        std::function<void()> show;
    } cases[] = {
        {"standard error", [&] { dv::ShowStandardError(5, outside); }},
        {"message", [&] { dv::ShowUserMessage(outside); }},
        {"question", [&] { dv::AskUser(outside); }},
        {"update message", [&] { update.message(outside); }},
        {"update question", [&] { update.ask(outside); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BoxAnswerer answer;
        c.show();
        ASSERT_TRUE(answer.shown);
        // Plain text keeps the markup from being rendered; contains() checks that the text was
        // passed on whole rather than stripped.
        EXPECT_EQ(answer.format, Qt::PlainText);
        EXPECT_TRUE(answer.text.contains(outside)) << answer.text.toStdString();
    }
    dv::setUserMessages(previous);
}
