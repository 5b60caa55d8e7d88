/*
 * Small helpers that several dialogs call independently: they build and relabel section
 * separators, silence the help key, shorten texts, look up room names and check typed text before
 * it is saved. The section helpers depend on each other through object names, and both savableText
 * versions get their answer from refusedAt. No state is kept between calls.
 */
#include "mvschedule/editors/dialogkit/DialogKit.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/xml/XmlChars.h"
#include "platform/PromptService.h"

namespace mv::dialogs {

QAction* swallowHelpKey(QWidget* window) {
  auto* help = new QAction(window);
  help->setObjectName(QStringLiteral("actSwallowHelp"));
  help->setShortcut(QKeySequence::HelpContents);
  help->setShortcutContext(Qt::WindowShortcut);
  // The shortcut works only once the action belongs to a widget. The window is also its parent and
  // deletes it.
  window->addAction(help);
  return help;
}

QWidget* sectionLine(const QString& caption, const QString& name, QWidget* parent) {
  auto* section = new QWidget(parent);
  section->setObjectName(name);
  auto* layout = new QHBoxLayout(section);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(caption, section);
  label->setObjectName(name + QStringLiteral("Caption"));
  // The label is made even for an empty caption, only hidden, so that setSectionCaption can show
  // it later. A hidden label takes no room in the layout.
  label->setVisible(!caption.isEmpty());
  auto* line = new QFrame(section);
  line->setObjectName(name + QStringLiteral("Line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(label);
  layout->addWidget(line, 1);
  return section;
}

void setSectionCaption(QWidget* line, const QString& caption) {
  // Finds the label by the name sectionLine gave it; renaming the section afterwards breaks the
  // link, and the call then does nothing.
  if (auto* label = line->findChild<QLabel*>(line->objectName() + QStringLiteral("Caption"))) {
    label->setText(caption);
    label->setVisible(!caption.isEmpty());
  }
}

QString roomName(const CRoomCol* rooms, const QString& room) {
  if (!rooms) return QString();
  const qint32 position = rooms->Index(room);
  // Valid positions start at 1; zero or less means not found.
  if (position <= 0) return QString();
  const auto element = rooms->Item(position);
  return element ? element->Name() : QString();
}

QString firstLine(const QString& text) {
  const auto breakAt = std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
  if (breakAt == text.end()) return text.trimmed();
  const qsizetype cut = breakAt - text.begin();
  // "Lunch \r\nroom 2" gives "Lunch...". The dots also appear when nothing follows the break, and
  // a text that starts with one gives "..." alone.
  return text.left(cut).trimmed() + QStringLiteral("...");
}

namespace {

// Where the box's text holds what no file keeps; says so when asked to.
std::optional<qsizetype> refusedAt(const QString& text, bool prompt) {
  const std::optional<xml::UnsavableCharacter> found = xml::firstCharacterNoTextKeeps(text);
  if (!found) return std::nullopt;
  if (prompt)
    MsgBox(QStringLiteral("The text can not hold the character %1.").arg(xml::characterCode(found->character)),
           pbOKOnly | piExclamation, ResText(310));
  return found->position;
}

}  // namespace

bool savableText(QLineEdit* box, bool prompt) {
  const std::optional<qsizetype> at = refusedAt(box->text(), prompt);
  if (!at) return true;
  // Without prompt the check is silent and leaves focus and cursor alone.
  if (prompt) {
    box->setFocus();
    box->setCursorPosition(int(*at));
  }
  return false;
}

bool savableText(QPlainTextEdit* box, bool prompt) {
  const std::optional<qsizetype> at = refusedAt(box->toPlainText(), prompt);
  if (!at) return true;
  if (prompt) {
    box->setFocus();
    // textCursor returns a copy, so the moved cursor must be set back. The offset fits because
    // toPlainText has one character for each paragraph break.
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(int(*at));
    box->setTextCursor(cursor);
  }
  return false;
}

}  // namespace mv::dialogs
