#pragma once

#include <QString>
#include <QUrl>

// The links the contact editor hands to the desktop. Only a web page (http or https) and an
// e-mail address ever leave the program; every other scheme, a text with control characters or a
// text that makes no valid link gives an invalid URL, and nothing is opened.
namespace ContactLinks {

// "mailto:" and the trimmed address, percent-encoded so that nothing in it adds headers or further
// recipients ("?", "&", "%" and blanks are escaped).
QUrl MailUrl(const QString& address);
// The trimmed address as an http or https link; "http://" is put in front of a text without a
// scheme ("example.com", "example.com:8080/x").
QUrl WebUrl(const QString& address);

}  // namespace ContactLinks
