#include "mvschedule/model/common/SharedTexts.h"

#include <array>
#include <cstring>
#include <memory>

#include "mvschedule/model/common/ShortTextHash.h"

namespace {

// A small table with one text per slot, the slot chosen by the bytes' hash: a text that comes
// back while its slot still holds it is shared; another one of that slot takes the place.
struct Table {
  static constexpr std::size_t kSlots = 512;  // a power of two
  static constexpr std::size_t kLongest = 46;  // longer texts are rarely repeated names
  struct Slot {
    quint8 size = 0;
    char bytes[kLongest];
    QString text;
  };
  std::array<Slot, kSlots> entries;
};

thread_local int depth = 0;
thread_local std::unique_ptr<Table> table;

}  // namespace

SharedTexts::SharedTexts() {
  if (depth++ == 0 && !table) table = std::make_unique<Table>();
}

SharedTexts::~SharedTexts() {
  if (--depth == 0) table.reset();
}

QString SharedTexts::text(QUtf8StringView utf8) {
  const auto n = static_cast<std::size_t>(utf8.size());
  if (depth == 0 || n == 0 || n > Table::kLongest) return QString::fromUtf8(utf8.data(), utf8.size());
  const std::size_t h = mv::shortTextHash(utf8.data(), n);
  Table::Slot& slot = table->entries[h & (Table::kSlots - 1)];
  if (slot.size == n && std::memcmp(slot.bytes, utf8.data(), n) == 0) return slot.text;
  slot.text = QString::fromUtf8(utf8.data(), utf8.size());
  slot.size = static_cast<quint8>(n);
  std::memcpy(slot.bytes, utf8.data(), n);
  return slot.text;
}
