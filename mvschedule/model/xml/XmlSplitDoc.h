#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

#include "mvschedule/model/xml/XmlDoc.h"
#include "mvschedule/model/xml/XmlElement.h"

// An XmlDoc for inputs too large to hold as one tree. The bulk of such a document, the children
// named `item` of the root's children named `group`, stays text: the tree holds the rest, and the
// items are parsed a run at a time, each run's tree let go before the next. A large import holds
// the input, the items it makes and one run, never the whole tree.
//
// Load accepts and refuses exactly what XmlDoc::Load does, with the same messages, and checks
// every item before it returns: an item read later cannot turn out to be damaged. Inputs whose
// layout it cannot split with certainty (other encodings than UTF-8, NUL characters) and refused
// inputs are read whole by XmlDoc::Load itself.
class XmlSplitDoc {
 public:
  // The items of one group element, as text ranges of the input in document order.
  class Group {
   public:
    qint32 Count() const { return static_cast<qint32>(items_.size()); }
    // For each element child the group element keeps in Doc(), in order: the number of items
    // before it.
    const std::vector<qint32>& ItemsBefore() const { return itemsBefore_; }

   private:
    friend class XmlSplitDoc;
    struct Range {
      qsizetype begin, end;
    };
    XmlElement element_;
    std::vector<Range> items_;
    std::vector<qint32> itemsBefore_;
  };

  // group is matched as the readers match element names (Unicode letter case ignored), item
  // regardless of ASCII letter case.
  XmlSplitDoc(const QString& group, QLatin1StringView item);
  XmlSplitDoc(const XmlSplitDoc&) = delete;
  XmlSplitDoc& operator=(const XmlSplitDoc&) = delete;

  // As XmlDoc::Load (same arguments, refusals and messages).
  void Load(const QString& fileName, const QString& xmlText = QString());

  // The document without the items of the groups.
  const XmlDoc& Doc() const { return doc_; }
  // The items taken out of this element of Doc(); none when it is no group (or the input was read
  // whole, and its items are the element's own children).
  const Group* GroupOf(const XmlElement& element) const;
  // Calls read with each item of the group in document order, parsing a run of them at a time;
  // an element is valid during its call only. Stops when read gives False, and gives False then.
  bool ForEachItem(const Group& group, const std::function<bool(const XmlElement&)>& read) const;

  // For readers that parse runs on several threads: the runs ForEachItem parses, as the first and
  // last item of each, and a run parsed on its own (safe on any thread while this document lives;
  // its items are valid as long as it lives). ParseRun fails as ForEachItem does.
  struct Run {
    std::size_t first = 0, last = 0;
  };
  class ParsedRun {
   public:
    const std::vector<XmlElement>& Items() const { return items_; }

   private:
    friend class XmlSplitDoc;
    QByteArray text_;
    std::unique_ptr<pugi::xml_document> doc_;
    std::vector<XmlElement> items_;
  };
  std::vector<Run> RunsOf(const Group& group) const;
  std::unique_ptr<ParsedRun> ParseRun(const Group& group, const Run& run) const;
  // An item copied out of its run, so that the run can be let go before the item is read.
  class KeptItem {
   public:
    XmlElement Element() const { return XmlElement(doc_.document_element()); }

   private:
    friend class XmlSplitDoc;
    pugi::xml_document doc_;
  };
  static std::unique_ptr<KeptItem> Keep(const XmlElement& item);

  // Text of the items parsed together, at most (a run holds at least one item).
  static constexpr qsizetype kRunBytes = 64 * 1024;

 private:
  template <class Ch>
  bool split(const Ch* text, qsizetype size);
  // ForEachItem; with check, each run is checked as Load checks a whole input.
  bool forEachItem(const Group& group, const std::function<bool(const XmlElement&)>& read, bool check) const;
  std::unique_ptr<ParsedRun> parseRun(const Group& group, const Run& run, bool check) const;
  void appendUtf8(QByteArray& out, qsizetype begin, qsizetype end) const;

  QString group_;
  QLatin1StringView item_;
  // The input, kept for the items: text given as such, or a file's UTF-8 bytes.
  QString text_;
  QByteArray bytes_;
  XmlDoc doc_;
  std::vector<Group> groups_;
};
