/*
 * Builds the web addresses of the help menus and the recommendation mail from the hosts in
 * WebLinkSettings, and hands them to the shell's browser and mail composer. Each host passes
 * through site(), which trims blanks and trailing slashes so the fixed paths attach with exactly
 * one slash. webAddress and searchAddress only produce text. openWebPage, searchWeb and
 * TellAFriend launch it and return whether the launch succeeded.
 */
#include "main/service/WebLinks.h"

#include <QUrl>

namespace dv {

namespace {

QString site(QString host)
{
    host = host.trimmed();
    // A loop rather than a single chop, so "host//" still becomes "host".
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

} // namespace

QString webAddress(const WebLinkSettings &s, WebPage page)
{
    switch (page) {
    case WebPage::HomePage:
        return site(s.makerSite) + QStringLiteral("/software/dorvane?sc=app");
    case WebPage::SupportPage:
        return site(s.makerSite) + QStringLiteral("/software/dorvane/support?sc=app");
    case WebPage::ContactUs:
        return site(s.makerSite) + QStringLiteral("/mail.html?sc=app");
    case WebPage::ProductPage:
        return site(s.makerSite) + QStringLiteral("/software/dorvane");
    case WebPage::SearchStart:
        return site(s.searchSite) + QStringLiteral("/");
    case WebPage::DeveloperLibrary:
        return site(s.developerLibrarySite) + QStringLiteral("/en-us/default.aspx");
    case WebPage::KnowledgeBase:
        return site(s.knowledgeBaseSite) + QStringLiteral("/default.aspx?scid=FH;EN-US;KBHOWTO&sd=GN&ln=EN-US");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

QString searchAddress(const WebLinkSettings &s, const QString &term)
{
    if (term.isEmpty())
        return webAddress(s, WebPage::SearchStart);
    // Percent-encoding turns "a&b c" into "a%26b%20c", so the ampersand and the blank stay inside
    // the q parameter instead of starting a new one.
    return site(s.searchSite) + QStringLiteral("/search?hl=en&ie=UTF-8&oe=UTF-8&q=")
        + QString::fromLatin1(QUrl::toPercentEncoding(term)) + QStringLiteral("&btnG=Google+Search");
}

QString selectedSearchTerm(const QString &text, int selectionStart, int selectionLength)
{
    // No selection, a negative start or a start past the end gives an empty term, which
    // searchAddress turns into the start page. mid clips an overlong length: start 5 with length
    // 50 in a 10-character text gives the last five characters.
    if (text.isEmpty() || selectionLength <= 0 || selectionStart < 0 || selectionStart >= text.size())
        return QString();
    return text.mid(selectionStart, selectionLength);
}

bool openWebPage(const WebLinkSettings &settings, WebPage page)
{
    return shell::LaunchBrowser(webAddress(settings, page));
}

bool searchWeb(const WebLinkSettings &settings, const QString &term)
{
    return shell::LaunchBrowser(searchAddress(settings, term));
}

shell::MailMessage tellAFriendMail(const WebLinkSettings &settings)
{
    shell::MailMessage mail;
    mail.subject = QStringLiteral("Dorvane");
    // Plain line feeds: the mail composer writes each as the mail's own line end.
    mail.body = QStringLiteral("Check this out...") + QStringLiteral("\n\n") + webAddress(settings, WebPage::ProductPage)
        + QStringLiteral("/") + QStringLiteral("\n").repeated(6);
    return mail;
}

bool TellAFriend(const WebLinkSettings &settings, const std::function<void(const QString &)> &message)
{
    if (shell::composeMail(tellAFriendMail(settings)))
        return true;
    // message may be empty; false is still returned.
    if (message)
        message(mailLogonFailedText());
    return false;
}

QString quickTipsText()
{
    return QStringLiteral("1. When using the main screen to manually click on SQL commands, tables, ")
        + QStringLiteral("and fieldnames to create SQL, you can USE THE RIGHT MOUSE BUTTON to quickly ")
        + QStringLiteral("UNDO the last click. ") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("2. When generating VB or ASP code or applications, your database must comply ")
        + QStringLiteral("with a few simple rules. Chances are, they already comply. ")
        + QStringLiteral("You can read about these rules by clicking on the Support menu, and then ")
        + QStringLiteral("\"Database Rules To Follow For Proper Code Generation\".");
}

} // namespace dv
