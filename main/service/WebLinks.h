// The addresses behind the Reference and Support menus, the recommendation mail and the
// routines that open them. Hosts come from the settings; paths and queries are fixed.
#pragma once

#include "main/service/ServiceSettings.h"
#include "platform/shell/Shell.h"

#include <QString>
#include <functional>

namespace dv {

enum class WebPage { HomePage, SupportPage, ContactUs, ProductPage, SearchStart, DeveloperLibrary, KnowledgeBase };

QString webAddress(const WebLinkSettings &settings, WebPage page);

// The search address for a term; the search engine's start page when the term is empty.
// The term is percent-encoded so blanks, "&" and "#" stay part of it.
QString searchAddress(const WebLinkSettings &settings, const QString &term);

// The selected text of the SQL box as the search term ("" without a selection).
QString selectedSearchTerm(const QString &text, int selectionStart, int selectionLength);

// Opens a page in the browser (the shell's LaunchBrowser; its messages go through the shell's
// message handler).
bool openWebPage(const WebLinkSettings &settings, WebPage page);
bool searchWeb(const WebLinkSettings &settings, const QString &term);

// The recommendation mail of "Tell A Friend".
shell::MailMessage tellAFriendMail(const WebLinkSettings &settings);
// Said when no mail composer could be started (xdg-email with the desktop's default mail program).
inline QString mailLogonFailedText()
{
    return QStringLiteral("No mail program is set up, so the recommendation cannot be written.\n"
                          "Set a default mail program in your desktop's settings (xdg-email opens it), "
                          "then try Tell A Friend again.");
}

// Opens the mail composer with the recommendation; the user picks the recipients. When no
// composer can be started, `message` is told so. False in that case.
bool TellAFriend(const WebLinkSettings &settings, const std::function<void(const QString &)> &message);

// The text of the Quick Tips window.
QString quickTipsText();

} // namespace dv
