#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "platform/ErrorBox.h"

class Schedule;
class QLabel;

// What the property pages of the schedule control share: free names, the name input box, the
// remove question, the colour chooser, the colour swatch and the redraw pause of an apply.
namespace mv::pages {

// Stem followed by the smallest number from 1 that gives a name `taken` does not hold (without
// regard to case), with no space between: "Room3" after "Room1" and "Room2". Time linear in the
// names taken.
QString nextFreeName(const QString& stem, const QStringList& taken);

// Asks for a new name (text 500, the title, the current name as the default), trimmed. Nothing
// when the answer is empty or cancelled; a numeric answer (when refused) and one `taken` already
// holds in any letter case are refused with their warning box (texts 411 and 412, "Error!").
std::optional<QString> askNewName(const QString& title, const QString& current, const QStringList& taken,
                                  bool refuseNumeric = true);

// The remove question (text 102, title text 301, Yes and No): True for Yes.
bool confirmRemove();

// The colour chooser titled text 203; the chosen colour, nothing when cancelled.
std::optional<quint32> askColor(quint32 initial);

// A frame filled with a stored colour, or with the button face while it shows none.
class ColorSwatch : public QFrame {
 public:
  explicit ColorSwatch(QWidget* parent = nullptr);
  // The colour shown; nothing shows the button face.
  std::optional<quint32> Color() const { return color_; }
  void setColor(std::optional<quint32> color);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<quint32> color_;
};

// A centred caption of a page's section.
QLabel* header(const QString& caption, const QString& name, QWidget* parent);

// An engraved line across a page.
QFrame* separator(const QString& name, QWidget* parent);

// Runs `replace`, which rebuilds one control's collection from a page's working copy. When it
// fails, the collection holds its former elements again (the same objects, in order, put back
// without events) before the failure goes on: an apply is all or nothing for a control.
template <class Collection, class Replace>
void replaceOrRestore(Collection& collection, Replace&& replace) {
  const QList<typename Collection::ElementPtr> before(collection.begin(), collection.end());
  try {
    replace();
  } catch (...) {
    ignoreErrors([&] {
      const bool suppressed = collection.SuppressEvents();
      collection.setSuppressEvents(true);
      collection.Clear();
      for (const auto& element : before) collection.AddObject(element);
      collection.setSuppressEvents(suppressed);
      // Rooms count the lines of their names again, and tell the control.
      if constexpr (requires { collection.ReCalcLines(); }) collection.ReCalcLines();
    });
    throw;
  }
}

// Turns the control's AutoRedraw off for the life of the scope; at its end, however the scope
// ends, AutoRedraw is switched on (the one repaint of the whole apply) and back to what it was.
class RedrawPause {
 public:
  explicit RedrawPause(Schedule& control);
  ~RedrawPause();
  RedrawPause(const RedrawPause&) = delete;
  RedrawPause& operator=(const RedrawPause&) = delete;

 private:
  Schedule& control_;
  bool was_;
};

}  // namespace mv::pages
