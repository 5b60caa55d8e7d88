#pragma once

#include <QString>
#include <QtGlobal>

class CContactTabCol;

// One alphabet select tab of a Contacts control: its text and where it was drawn last.
class CContactTabEl {
 public:
  QString Text() const { return text_; }
  void setText(const QString& text) { text_ = text; }
  // Position in Parent from 1; 0 without Parent.
  qint32 Index() const;
  CContactTabCol* Parent() const { return parent_; }
  void setParent(CContactTabCol* parent) { parent_ = parent; }

  // Library only: the tab's rectangle on the drawing surface, and the code of its first character
  // (what a press on the tab looks for).
  qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;
  qint32 FirstCharCode = 0;

 private:
  QString text_;
  CContactTabCol* parent_ = nullptr;
};
