#include "mvschedule/model/common/SharedTexts.h"

#include <array>
#include <cstring>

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

// Trivial, so that a call reaches it without a check for its first use on the thread; the table
// lives only while a scope does, and a scope never outlives its thread.
struct State {
  int depth = 0;
  Table* table = nullptr;
};
thread_local State state;

}  // namespace

SharedTexts::SharedTexts() {
  if (state.depth++ == 0 && !state.table) state.table = new Table;
}

SharedTexts::~SharedTexts() {
  if (--state.depth == 0) {
    delete state.table;
    state.table = nullptr;
  }
}

QString SharedTexts::text(QUtf8StringView utf8) {
  const auto n = static_cast<std::size_t>(utf8.size());
  if (n == 0 || n > Table::kLongest) return QString::fromUtf8(utf8.data(), utf8.size());
  Table* const table = state.table;
  if (!table) return QString::fromUtf8(utf8.data(), utf8.size());
  const std::size_t h = mv::shortTextHash(utf8.data(), n);
  Table::Slot& slot = table->entries[h & (Table::kSlots - 1)];
  if (slot.size == n && std::memcmp(slot.bytes, utf8.data(), n) == 0) return slot.text;
  slot.text = QString::fromUtf8(utf8.data(), utf8.size());
  slot.size = static_cast<quint8>(n);
  std::memcpy(slot.bytes, utf8.data(), n);
  return slot.text;
}
